#!/usr/bin/env python3
"""Refresh the label and figure faults the screenshots may still show.

Runs the GL screenshot programs of a built tree, and the game in its real
window (the window tests and the road, under xvfb-run), with every fault listed and
writes the faults they report, by shot, label or figure, kind and measure
(which a listed fault may not grow past), into ui/testkit/KnownShotFaults.h
(the dim and picture checks' into ui/testkit/KnownDimAndPictureFaults.h).

    tools/known_shot_faults.py [build/tests]
"""
import concurrent.futures
import glob
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEADER = os.path.join(ROOT, 'ui', 'testkit', 'KnownShotFaults.h')
DIM_HEADER = os.path.join(ROOT, 'ui', 'testkit', 'KnownDimAndPictureFaults.h')
LINE = re.compile(r'^(\S+): ((?:label \d+x\d+ at \(-?\d+,-?\d+\) size \d+|figure \d+x\d+ at \(-?\d+,-?\d+\)'
                  r'|dim \d+x\d+ at \(-?\d+,-?\d+\)): )(.*)$')
DIM_KINDS = ('its ink lands on a picture', 'a picture is drawn over its ink')


def faults_of(tree):
    env = dict(os.environ, WYRM_LIST_SHOT_FAULTS='1')
    env.setdefault('LSAN_OPTIONS', 'suppressions=%s:intercept_tls_get_addr=0' %
                   os.path.join(ROOT, 'tools', 'lsan_mesa.supp'))
    faults = set()
    programs = sorted(glob.glob(os.path.join(tree, 'client', '*', 'client_*_gl_tests')) +
                      glob.glob(os.path.join(tree, 'ui', 'ui_gl_tests')))

    def output(program):
        return subprocess.run([program], cwd=os.path.dirname(program), env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, errors='replace', check=False).stdout

    # Three at a time, as the builds.
    with concurrent.futures.ThreadPoolExecutor(3) as pool:
        outputs = list(pool.map(output, programs))
    # The game in its real window, under Xvfb: the window tests' pictures and
    # the road's (alone, as its fades and input run on the clock).
    window_env = dict(env, SDL_VIDEODRIVER='x11', ALSOFT_DRIVERS='null')
    xvfb = ['xvfb-run', '-a', '-s', '-screen 0 1280x1024x24']
    for program, args in ((os.path.join(tree, 'app', 'app_window_tests'), []),
                          (os.path.join(tree, 'app', 'app_road_tests'), ['--gtest_filter=-GameStart.*'])):
        if os.path.exists(program) and shutil.which('xvfb-run'):
            outputs.append(subprocess.run(xvfb + [program] + args, cwd=os.path.dirname(program), env=window_env,
                                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                          errors='replace', check=False).stdout)
    for text in outputs:
        for line in text.splitlines():
            match = LINE.match(line)
            if match:
                shot, label, rest = match.groups()
                # One within its margin fails nothing, so it is not listed.
                if not rest.endswith('(near its mark)'):
                    faults.add((shot, label + rest))
    return faults


def array(name, items):
    out = ['inline constexpr KnownShotFault %s[] = {' % name]
    out += ['    {"%s", "%s"},' % item for item in items] or ['    {"", ""},']
    out.append('};')
    return '\n'.join(out)


def main():
    tree = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, 'build', 'tests')
    faults = faults_of(tree)
    dims = sorted(f for f in faults if f[1].startswith('dim ') or any(k in f[1] for k in DIM_KINDS))
    figures = sorted(f for f in faults if f[1].startswith('figure '))
    labels = sorted(f for f in faults if f not in figures and f not in dims)
    text = open(HEADER).read()
    for name, items in (('kKnownFigureFaults', figures), ('kKnownLabelFaults', labels)):
        text = re.sub(r'inline constexpr KnownShotFault %s\[\] = \{\n.*?\n\};' % name,
                      lambda _: array(name, items), text, count=1, flags=re.S)
    open(HEADER, 'w').write(text)
    text = open(DIM_HEADER).read()
    text = re.sub(r'inline constexpr KnownDimOrPictureFault kKnownDimAndPictureFaults\[\] = \{\n.*?\n\};',
                  lambda _: array('kKnownDimAndPictureFaults', dims).replace('KnownShotFault', 'KnownDimOrPictureFault'),
                  text, count=1, flags=re.S)
    open(DIM_HEADER, 'w').write(text)
    # Whole measured lines run long: laid out as the rest of the sources.
    subprocess.run(['clang-format', '-i', HEADER, DIM_HEADER], check=False)
    print('%d figure faults, %d label faults, %d dim and picture faults' % (len(figures), len(labels), len(dims)))


if __name__ == '__main__':
    main()
