#!/usr/bin/env python3
"""Holds the layering of ARCHITECTURE.md.

Reads the table of libraries (library, folder, may use) between the markers
"<!-- layers:begin -->" and "<!-- layers:end -->" in ARCHITECTURE.md, then checks
  - that the table has no cycle,
  - every `#include "folder/..."` of a production source: the includer's library may use the
    included file's library (directly or through the libraries it may use),
  - every skv_* library named after LINKS in skv_folder_library(...) and in
    target_link_libraries(...) of a library in the table: the same rule,
  - that no production source includes test support (testdata/ folders, *_test files, or a
    library marked "tests only"),
  - that the folders are the layers: the libraries of one top-level folder stand together in
    the table, a library uses none of a top-level folder listed after its own, and no
    production source includes a file of a top-level folder listed after its own.
A file belongs to the library of the deepest folder of the table that holds it. Test sources
(*_test.cpp, testdata/ folders) may include any library, since tests are where layers meet.

Usage: check_layers.py [REPO_ROOT]   (exit 0 when clean, 1 with one line per violation)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_EXT = ('.h', '.hpp', '.cpp', '.cc')


class TableError(Exception):
    pass


def read_table(root):
    text = open(os.path.join(root, 'ARCHITECTURE.md'), encoding='utf-8').read()
    m = re.search(r'<!-- layers:begin -->(.*?)<!-- layers:end -->', text, re.S)
    if not m:
        raise TableError('ARCHITECTURE.md: no layers table between the markers')
    libs = {}  # name -> dict(folder, uses, tests_only)
    for line in m.group(1).splitlines():
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        if len(cells) < 3 or not cells[0].startswith('`'):
            continue
        name = cells[0].strip('`')
        folder = cells[1].strip('`').rstrip('/')
        uses = [u for u in re.findall(r'`([^`]+)`', cells[2])]
        libs[name] = {'folder': folder, 'uses': uses, 'tests_only': 'tests only' in line}
    return libs


def closure(libs):
    """Libraries each library may use (transitively); raises on a cycle or unknown name."""
    done, active, result = set(), [], {}

    def visit(name):
        if name in done:
            return result[name]
        if name in active:
            cycle = active[active.index(name):] + [name]
            raise TableError('ARCHITECTURE.md: the layers table has a cycle: ' + ' -> '.join(cycle))
        if name not in libs:
            raise TableError('ARCHITECTURE.md: unknown library ' + name)
        active.append(name)
        reach = set()
        for u in libs[name]['uses']:
            reach.add(u)
            reach |= visit(u)
        active.pop()
        done.add(name)
        result[name] = reach
        return reach

    for n in libs:
        visit(n)
    return result


def top(folder):
    return folder.split('/')[0]


def folder_ranks(libs):
    """Rank of each top-level folder, in the order the table lists it; raises when one
    folder's libraries are split by another's."""
    ranks, last = {}, None
    for l in libs.values():
        t = top(l['folder'])
        if t != last and t in ranks:
            raise TableError(f'ARCHITECTURE.md: the libraries of {t}/ do not stand together in the layers table')
        ranks.setdefault(t, len(ranks))
        last = t
    return ranks


def folder_problems(libs, ranks):
    problems = []
    for name, l in libs.items():
        own = top(l['folder'])
        for u in l['uses']:
            if u in libs and ranks[top(libs[u]['folder'])] > ranks[own]:
                problems.append(f'ARCHITECTURE.md: {name} in {own}/ may not use {u} of {top(libs[u]["folder"])}/, '
                                'a folder listed above it')
    return problems


def owner(path, folders):
    best = None
    for lib, folder in folders:
        if path == folder or path.startswith(folder + '/'):
            if best is None or len(folder) > len(best[1]):
                best = (lib, folder)
    return best[0] if best else None


def is_test_source(path):
    base = os.path.basename(path)
    return '/testdata/' in '/' + path or re.search(r'_(test|net_test|integration_test|corpus_test)\.cpp$', base) is not None


def check(root):
    libs = read_table(root)
    reach = closure(libs)
    ranks = folder_ranks(libs)
    folders = [(n, l['folder']) for n, l in libs.items()]
    problems = folder_problems(libs, ranks)
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root)
        dirnames[:] = [d for d in dirnames if not d.startswith('.') and not (rel_dir == '.' and d == 'build')]
        for f in filenames:
            rel = os.path.normpath(os.path.join(rel_dir, f))
            if rel.endswith(SOURCE_EXT):
                lib = owner(rel, folders)
                if lib is None or is_test_source(rel):
                    continue
                src = open(os.path.join(root, rel), encoding='utf-8', errors='replace').read()
                for inc in INCLUDE.findall(src):
                    target = owner(inc, folders)
                    if target is None:
                        continue
                    if is_test_source(inc) or (libs[target]['tests_only'] and not libs[lib]['tests_only']):
                        problems.append(f'{rel}: includes test support "{inc}"')
                    elif target != lib and target not in reach[lib]:
                        problems.append(f'{rel}: {lib} may not include "{inc}" ({target})')
                    elif ranks[top(inc)] > ranks[top(rel)]:
                        problems.append(f'{rel}: includes "{inc}" of {top(inc)}/, a folder above {top(rel)}/')
            elif f == 'CMakeLists.txt':
                problems += check_cmake(os.path.join(root, rel), rel, libs, reach)
    return problems


def check_cmake(path, rel, libs, reach):
    text = re.sub(r'#.*', '', open(path, encoding='utf-8').read())
    problems = []
    for m in re.finditer(r'\b(skv_folder_library|target_link_libraries)\s*\(([^)]*)\)', text, re.S):
        words = m.group(2).split()
        if not words or words[0] not in libs:
            continue
        lib = words[0]
        if m.group(1) == 'skv_folder_library':
            linked, on = [], False
            for w in words[2:]:
                if w in ('LINKS', 'TEST_LINKS', 'EXCLUDE'):
                    on = w == 'LINKS'
                elif on:
                    linked.append(w)
        else:
            linked = words[1:]
        for w in linked:
            if w in libs and w != lib and w not in reach[lib]:
                problems.append(f'{rel}: {lib} may not link {w}')
            elif w.startswith('skv_') and w not in libs:
                problems.append(f'{rel}: {lib} links {w}, which the layers table does not list')
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
    try:
        problems = check(os.path.abspath(root))
    except TableError as e:
        print(e)
        return 2
    for p in problems:
        print(p)
    if problems:
        print(f'{len(problems)} layering violation(s); the allowed edges are in ARCHITECTURE.md')
        return 1
    print('layers: clean')
    return 0


if __name__ == '__main__':
    sys.exit(main())
