#!/usr/bin/env python3
"""Every widget class under src/*/ui/ and src/*/*/ui/ is made by the program.

A class declared in a header of a ui/ folder counts as used when program code
(src/ and tools/, never tests/ or bench/) makes one (new, make_unique,
make_shared, a variable of the type, ::create) or derives from it. Classes the program does not make yet are listed in
ui-class-exceptions.txt beside this script, each with the reason; the check
fails on a class that is neither made nor listed, and on a listed class that
is made now (its entry goes).

    scripts/check-ui-classes.py [source root]
"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
os.chdir(root)

# The classes a ui header declares at namespace level (nested types and plain
# structs of values are not widgets of their own).
CLASS = re.compile(r'^class\s+([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^;{]*)?\{', re.M)
# Where a type name is made or derived from.
MADE = [
    re.compile(r'\bnew\s+(?:\w+::)*(\w+)'),
    re.compile(r'\bmake_(?:unique|shared)<\s*(?:\w+::)*(\w+)'),
    re.compile(r'\b(?:public|protected|private)\s+(?:\w+::)*(\w+)'),
    # a call of a factory; its definition ("QMenu *Type::createMenu(") is
    # taken out first (DEFINITION)
    re.compile(r'\b(\w+)::create\w*\s*\('),
    # a variable of the type: "Type name(", "Type name{", "Type name;", "Type name ="
    re.compile(r'\b(\w+)(?:<[^<>;()]*>)?\s+[A-Za-z_]\w*\s*[\({;=]'),
]
# The start of a member function definition named create...: a return type,
# then "Type::create...(" at the start of a line.
DEFINITION = re.compile(r'^[ \t]*(?!return\b)(?:(?:static|inline|virtual)\s+)*[\w:<>]+[\s*&]+\w+::create\w*\s*\(', re.M)


def sources(folders, exts):
    for folder in folders:
        for base, _, files in os.walk(folder):
            if 'node_modules' in base:
                continue
            for name in files:
                if name.endswith(exts):
                    yield os.path.join(base, name)


def ui_header(path):
    parts = path.split(os.sep)
    return parts[0] == 'src' and 'ui' in parts[2:4] and path.endswith('.h')


declared = {}
for header in sources(['src'], ('.h',)):
    if ui_header(header):
        with open(header, encoding='utf-8') as f:
            for name in CLASS.findall(f.read()):
                declared.setdefault(name, header)

made = {}
for path in sources(['src', 'tools'], ('.h', '.cpp')):
    with open(path, encoding='utf-8') as f:
        text = DEFINITION.sub('', f.read())
    names = set()
    for pattern in MADE:
        names.update(pattern.findall(text))
    for name in names:
        if name in declared:
            made.setdefault(name, set()).add(path)


unmade = sorted(name for name in declared if not made.get(name))

exceptions = {}
listing = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'ui-class-exceptions.txt')
with open(listing, encoding='utf-8') as f:
    for number, line in enumerate(f, 1):
        entry = line.split('#', 1)[0].strip()
        if entry:
            exceptions[entry] = number

failed = False
for name in unmade:
    if name not in exceptions:
        print(f'{declared[name]}: {name} is made by no program code and is not listed in {os.path.relpath(listing)}')
        failed = True
for name, number in sorted(exceptions.items()):
    if name not in declared:
        print(f'{os.path.relpath(listing)}:{number}: {name} is no ui class any more; take it off the list')
        failed = True
    elif name not in unmade:
        print(f'{os.path.relpath(listing)}:{number}: {name} is made by the program now; take it off the list')
        failed = True
print(f'{len(declared)} ui classes, {len(unmade)} listed as not made by the program yet' if not failed else '')
sys.exit(1 if failed else 0)
