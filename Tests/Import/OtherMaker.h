#pragma once

/// An e-bid file as another maker's software gives it.
inline constexpr char kOtherMakersFile[] = R"(<?xml version="1.0" encoding="GB18030"?>
<JingJiBiao Xmmc="河西泵房">
 <TouBiaoXx Jkbz="Dorva18清单计价规范-建标[2021]42号新接口"><XmXx Bm="Owner" Nr="水务局"/></TouBiaoXx>
 <Dxgcxx Dxgcmc="泵房"><Dwgcxx Dwgcmc="泵房建筑及装饰工程" Bz="别家软件">
  <Fywj Dek="2705" Jsfs="4"/>
  <Sj><SjMx Fylb="900" Fl="3.5" Jsjc="合计-暂列金额"/></Sj>
  <Qdxm><QdBt Mc="砌筑">
   <Qdmx Qdbm="WB010401099001" Mc="甲'%1墙" Dw="m3" Sl="10" Zhdj="500.126">
    <QdxdezjMx Id="1" Debh="2-1x" Bzbh="J2-1换" Mc="砖基础" Dw="m3" Sl="10" Glffl="15" Lrfl="11">
     <QdxRcjhl RcjId="1" Hl="1.2"/><QdxRcjhl RcjId="2" Hl="0.3"/><QdxRcjhl RcjId="99" Hl="1"/></QdxdezjMx>
    <QdxdezjMx Id="2" Debh="X-77" Mc="自编子目" Dw="100m2" Sl="0.5" Glffl="20" Lrfl="5">
     <QdxRcjhl RcjId="4" Hl="2"/><QdxRcjhl RcjId="5" Hl="0.03"/></QdxdezjMx>
    <QdxdezjMx Id="3" Debh="BM1" Mc="脚手架搭拆费" Dw="元" Sl="1" Glffl="20" Lrfl="5">
     <QdxRcjhl RcjId="4" Hl="1"/><QdxRcjhl RcjId="6" Hl="1"/></QdxdezjMx></Qdmx>
   <Qdmx Qdbm="010101001001" Mc="平整场地" Dw="m2" Sl="100" Zhdj="3.5"/></QdBt></Qdxm>
  <Csxm><CsxmMx Id="1" Bm="JC-01" Mc="夜间施工增加费" Lb="12" Kjl="false"><CsxmJs Jsjc="定额人工费+定额机械费" Fl="2"/></CsxmMx></Csxm>
  <Rcjhz>
   <Rcjmx RcjId="1" Bm="0001A01B01BC" Mc="综合工日" Dw="工日" Lb="1" Ysj="140" Scj="150"/>
   <Rcjmx RcjId="2" Bm="PB-1" Mc="自配砂浆" Dw="m3" Lb="2" Ysj="200" Scj="200"><RcjZc RcjId="3" Hl="400"/></Rcjmx>
   <Rcjmx RcjId="3" Bm="SN" Mc="水泥" Dw="kg" Lb="2" Ysj="0.5" Scj="0.5"/>
   <Rcjmx RcjId="4" Bm="SB" Mc="预制件" Dw="套" Lb="2" Ysj="12345.67" Scj="12345.67"/>
   <Rcjmx RcjId="5" Bm="0000A25B01CM" Mc="其他材料费" Dw="%" Lb="2" Ysj="24691.34" Scj="24691.34"/>
   <Rcjmx RcjId="6" Bm="CL-1" Mc="材料费调整" Dw="%" Lb="2" Ysj="12345.67" Scj="12345.67"/></Rcjhz>
 </Dwgcxx></Dxgcxx>
</JingJiBiao>
)";
