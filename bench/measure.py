#!/usr/bin/env python3
"""Runs a command and prints how long it took and the most memory it and all
its descendants held at once: `seconds peak-PSS-MB peak-RSS-MB exit-code`.

PSS counts a page shared by several processes once in all (split between
them), so the sum over the process tree is the memory the run really held;
the RSS sum counts shared libraries once per process and is shown beside it.
The tree is sampled every 20 ms; reading a large process's memory map slows
it, so with --time-only nothing is sampled (the memory figures are 0).
    bench/measure.py [--time-only] COMMAND [ARGS...]
"""
import os
import subprocess
import sys
import time


def children_table():
    table = {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % entry, 'rb') as f:
                stat = f.read()
        except OSError:
            continue
        # The name may hold spaces and parentheses: the fields follow the last ')'.
        fields = stat[stat.rfind(b')') + 2:].split()
        table.setdefault(int(fields[1]), []).append(int(entry))
    return table


def tree(root):
    table = children_table()
    out, todo = [], [root]
    while todo:
        pid = todo.pop()
        out.append(pid)
        todo.extend(table.get(pid, []))
    return out


def memory(pid):
    pss = rss = 0
    try:
        with open('/proc/%d/smaps_rollup' % pid) as f:
            for line in f:
                if line.startswith('Pss:'):
                    pss = int(line.split()[1])
                elif line.startswith('Rss:'):
                    rss = int(line.split()[1])
    except OSError:
        pass
    return pss, rss


def main():
    args = sys.argv[1:]
    time_only = bool(args) and args[0] == '--time-only'
    if time_only:
        args = args[1:]
    if not args:
        sys.stderr.write('usage: measure.py [--time-only] COMMAND [ARGS...]\n')
        return 2
    start = time.monotonic()
    child = subprocess.Popen(args, stdout=subprocess.DEVNULL)
    peak_pss = peak_rss = 0
    if time_only:
        child.wait()
    while child.poll() is None:
        pss = rss = 0
        for pid in tree(child.pid):
            p, r = memory(pid)
            pss += p
            rss += r
        peak_pss = max(peak_pss, pss)
        peak_rss = max(peak_rss, rss)
        time.sleep(0.02)
    seconds = time.monotonic() - start
    print('%.3f %.0f %.0f %d' % (seconds, peak_pss / 1024, peak_rss / 1024, child.returncode))
    return 0


if __name__ == '__main__':
    sys.exit(main())
