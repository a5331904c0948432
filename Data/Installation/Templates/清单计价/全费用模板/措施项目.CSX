{"format": "WLX", "extends": ["../民用建筑.CSX"]}
