#!/usr/bin/env python3
"""Lists every hook interface that the edition implements and checks that the host asks it outside the tests.

A hook interface is one that the host declares with KPF_HOOK, or a class of the host named like one (I...Plugin)
that declares its own virtual operations. The edition registers it when a class under Source/ derives from it
(directly or through a template base of its own); the host asks it when code under Host/ or the workbench's window
names one of its operations (the tour and the test kit act as a user would, so what they call does not count). Those
that the host does not ask yet stand in check-hooks.allowed, one a line with the reason; a line that is no longer
needed fails the check too, so that the list only ever shrinks.

    scripts/check-hooks.py [--list]
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
ALLOWED = pathlib.Path(__file__).with_name("check-hooks.allowed")

SOURCES = (".h", ".cpp")


def files(folder):
    return [p for p in (ROOT / folder).rglob("*") if p.suffix in SOURCES]


def read(path):
    return path.read_text(encoding="utf-8", errors="replace")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def declared_hooks():
    """Each hook interface of the host with the names of its operations."""
    hooks = {}
    for path in files("Host"):
        text = strip_comments(read(path))
        for match in re.finditer(r"KPF_HOOK\(\s*(\w+)\s*,\s*(\w+)\s*\(", text):
            hooks.setdefault(match.group(1), set()).add(match.group(2))
        for match in re.finditer(r"\bclass\s+(I\w*Plugin)\b[^;{]*\{", text):
            body = class_body(text, match.end() - 1)
            operations = set(re.findall(r"\bvirtual\s+[\w:<>,*&\s]+?\b(\w+)\s*\(", body))
            operations.discard(match.group(1))
            if operations:
                hooks.setdefault(match.group(1), set()).update(operations)
    return hooks


def class_body(text, brace):
    depth = 0
    for index in range(brace, len(text)):
        if text[index] == "{":
            depth += 1
        elif text[index] == "}":
            depth -= 1
            if depth == 0:
                return text[brace:index]
    return text[brace:]


def registered(hooks):
    """The interfaces that a class of the edition derives from, directly or through a template base of the edition
    (KPFDorvaJobHook<IKPF...> and the like)."""
    found = set()
    bases = re.compile(r"\b(?:class|struct)\s+(?:\w+\s+)*?\w+(?:\s+final)?\s*:\s*([^{;]*)\{")
    for path in files("Source"):
        for clause in bases.findall(strip_comments(read(path))):
            for name in re.findall(r"\b(I\w+)\b", clause):
                if name in hooks:
                    found.add(name)
    return found


def asked(hooks):
    """The interfaces whose operations the host names outside their own declaration: through the interface, or by a
    call of an operation that no other hook interface has."""
    text = "\n".join(strip_comments(read(p)) for folder in ("Host", "Workbench/App") for p in files(folder))
    owners = {}
    for interface, operations in hooks.items():
        for operation in operations:
            owners.setdefault(operation, set()).add(interface)
    found = set()
    for interface, operations in hooks.items():
        own = [op for op in operations if owners[op] == {interface}]
        if re.search(r"\b%s::(%s)\b" % (interface, "|".join(operations)), text):
            found.add(interface)
        elif own and re.search(r"(?:->|\.)\s*(%s)\s*\(" % "|".join(own), text):
            found.add(interface)
        elif re.search(r"\b(?:forEach|each|call|first|all)\s*<\s*%s\s*>" % interface, text):
            found.add(interface)
        elif re.search(r"(?:dynamic_cast|qobject_cast)\s*<\s*(?:const\s+)?%s\s*\*" % interface, text):
            found.add(interface)
    return found


def allowed():
    entries = {}
    for number, line in enumerate(read(ALLOWED).splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        name, _, reason = line.partition(" ")
        if not reason.strip():
            sys.exit(f"{ALLOWED.name}:{number}: {name} needs a reason")
        entries[name] = reason.strip()
    return entries


def main():
    hooks = declared_hooks()
    edition = registered(hooks)
    host = asked(hooks)
    waiting = allowed()
    if "--list" in sys.argv:
        for name in sorted(edition):
            print(("asked    " if name in host else "NOT ASKED ") + name)
    failures = []
    for name in sorted(edition - host):
        if name not in waiting:
            failures.append(f"{name}: the edition registers it and the host never asks it")
    for name in sorted(waiting):
        if name in host:
            failures.append(f"{name}: the host asks it now; take it off {ALLOWED.name}")
        elif name not in edition:
            failures.append(f"{name}: the edition no longer registers it; take it off {ALLOWED.name}")
    print(f"{len(edition)} hook interfaces registered, {len(edition & host)} asked by the host, "
          f"{len(edition - host)} waiting")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
