"""Checks the example logs and configuration for internal consistency.

    python3 check_examples.py              # the bundled examples
    python3 check_examples.py --gaussian DIR
        also recomputes the thermochemistry of the real Gaussian logs in DIR
        with gausslog.py and reports any printed number that differs by more
        than three units in its last digit (a check of the formulas).

Exits 1 when a check fails."""

import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import gausslog as g  # noqa: E402
import make_examples as mk  # noqa: E402

HC_HARTREE = g.H_PLANCK * g.C_LIGHT / g.HARTREE      # hartree per cm-1
FAILURES = []


def check(cond, what):
    if not cond:
        FAILURES.append(what)
        print('FAIL', what)


def lines_of(path):
    with open(path, newline='') as f:
        return f.read().split('\n')


def starts(line, key):
    return line.ljust(len(key))[:len(key)] == key


def converter_view(lines):
    """What the converter's species reader takes from a log."""
    i = 0
    while not (starts(lines[i], ' Charge') and len(lines[i].split()) >= 6
               and lines[i].split()[5].lstrip('-').isdigit()):
        i += 1
    mult = int(lines[i].split()[5])
    while not starts(lines[i], ' Stoichiometry'):
        i += 1
    stoich = lines[i].split()[1][:50]
    if stoich.endswith(')'):
        stoich = stoich[:-3]
    freqs = []
    while not starts(lines[i], ' Temperature  '):
        if starts(lines[i], ' Frequencies -'):
            vals = [float(x) for x in lines[i].split()[2:5]] + [0.0, 0.0]
            if vals[0] >= 0:
                freqs.append(vals[0])
            freqs += [v for v in vals[1:3] if v != 0]
        i += 1
    symnum = 1
    while not starts(lines[i], ' Sum of electr'):
        if starts(lines[i], ' Rotational sy') or starts(lines[i], ' ROTATIONAL SY'):
            symnum = int(lines[i].ljust(31)[27:31].rstrip()[:-1])
        i += 1
    ezpe = float(lines[i].ljust(65)[51:65])
    return dict(mult=mult, stoich=stoich, freqs=freqs, symnum=symnum, ezpe=ezpe)


def value_after(lines, key, index=-1, item=None):
    found = [ln for ln in lines if ln.startswith(key)]
    text = found[index][len(key):]
    return float(text.split()[0] if item is None else text.split()[item])


def last_table(lines, header, before):
    h = max(i for i in range(before) if lines[i].startswith(header[:46]))
    atoms, xyz = [], []
    i = h + 5
    while not lines[i].startswith(' ---'):
        p = lines[i].split()
        atoms.append(int(p[1]))
        xyz.append([float(x) for x in p[3:6]])
        i += 1
    return atoms, xyz


def hill(atoms):
    counts = {}
    for z in atoms:
        counts[g.SYMBOL[z]] = counts.get(g.SYMBOL[z], 0) + 1
    order = (['C', 'H'] if 'C' in counts else []) + sorted(k for k in counts if k not in ('C', 'H'))
    if 'C' not in counts:
        order = sorted(counts)
    return ''.join(k + (str(counts[k]) if counts[k] > 1 else '') for k in order if k in counts)


def check_log(sp):
    path = os.path.join(EXAMPLES, sp['log'])
    lines = lines_of(path)
    name = sp['log']
    check(all(not ln.endswith('\r') for ln in lines), name + ': LF line ends')
    view = converter_view(lines)
    thermo_at = next(i for i, ln in enumerate(lines) if ln.startswith(' - Thermochemistry -'))
    atoms, std = last_table(lines, g.STD_ORIENT, thermo_at)
    _, inp = last_table(lines, g.INPUT_ORIENT, thermo_at)
    masses = [g.MASS[z] for z in atoms]
    data = json.load(open(os.path.join(HERE, 'psi4', sp['name'] + '.json')))

    # the log holds the computed geometry, energy and multiplicity
    ref = [[c * g.BOHR for c in p] for p in data['geom_bohr']]
    check(max(abs(a - b) for p, q in zip(inp, ref) for a, b in zip(p, q)) < 6e-7,
          name + ': final input orientation is the computed geometry')
    scf = float([ln for ln in lines if ln.startswith(' SCF Done:')][-1].split('=')[1].split()[0])
    check(abs(scf - data['energy']) < 6e-11, name + ': SCF energy')
    check(view['mult'] == data['mult'], name + ': multiplicity')
    suffix = '' if view['mult'] == 1 else '(%d)' % view['mult']
    check(lines[[i for i, ln in enumerate(lines) if ln.startswith(' Stoichiometry')][-1]].split()[1]
          == hill(atoms) + suffix, name + ': stoichiometry')
    check(view['symnum'] == sp['symnum'], name + ': symmetry number')

    # frequencies: count, sign, and what the converter keeps
    printed = []
    for ln in lines:
        if ln.startswith(' Frequencies --'):
            printed += [float(x) for x in ln.split()[2:]]
    nexp = 0 if len(atoms) == 1 else 3 * len(atoms) - (5 if len(atoms) == 2 else 6)
    check(len(printed) == nexp, name + ': 3N-6 (3N-5) frequencies')
    nneg = sum(1 for f in printed if f < 0)
    check(nneg == (1 if sp.get('ts') else 0), name + ': imaginary frequencies')
    check(view['freqs'] == [f for f in printed if f > 0], name + ': frequencies kept')
    check(all(abs(a - b) < 0.05 for a, b in zip(printed, data.get('psi4_freqs', []))),
          name + ': frequencies agree with the Psi4 analysis')

    # zero-point energy and the sums
    real = [f for f in printed if f > 0]
    zpe = value_after(lines, ' Zero-point correction=')
    check(abs(zpe - 0.5 * sum(real) * HC_HARTREE) < 6e-7, name + ': ZPE = hc/2 sum(freq)')
    zj = value_after(lines, ' Zero-point vibrational energy')
    check(abs(zj - 0.5 * sum(real) * g.H_PLANCK * g.C_LIGHT * g.N_AVOG) < 0.06,
          name + ': ZPE in J/mol')
    zk = float([lines[i + 1] for i, ln in enumerate(lines)
                if ln.startswith(' Zero-point vibrational energy')][0].split()[0])
    check(abs(zk - zj / 4184.0) < 6e-5, name + ': ZPE in kcal/mol')
    ezpe = value_after(lines, ' Sum of electronic and zero-point Energies=')
    check(abs(ezpe - (scf + zpe)) < 1.1e-6, name + ': E + ZPE')
    check(len([ln for ln in lines if ln.startswith(' Sum of electronic and zero-point')][-1]) == 65,
          name + ': E + ZPE ends in column 65')
    check(abs(view['ezpe'] - ezpe) < 5e-7, name + ': converter reads E + ZPE')
    for corr, total in (('Energy', 'Energies'), ('Enthalpy', 'Enthalpies'),
                        ('Gibbs Free Energy', 'Free Energies')):
        c = value_after(lines, ' Thermal correction to %s=' % corr)
        t = value_after(lines, ' Sum of electronic and thermal %s=' % total)
        check(abs(t - (scf + c)) < 1.1e-6, name + ': E + thermal correction to ' + corr)
    hcorr = value_after(lines, ' Thermal correction to Enthalpy=')
    ecorr = value_after(lines, ' Thermal correction to Energy=')
    check(abs(hcorr - ecorr - g.K_BOLTZ * 298.15 / g.HARTREE) < 1.1e-6, name + ': H = E + kT')

    # vibrational temperatures
    temps = []
    for i, ln in enumerate(lines):
        if ln.startswith(' Vibrational temperatures:'):
            j = i
            while lines[j].strip():
                temps += [float(x) for x in lines[j][27:].split()]
                j += 1
    check(len(temps) == len(real) and all(abs(t - f * g.H_PLANCK * g.C_LIGHT / g.K_BOLTZ) < 0.006
                                          for t, f in zip(temps, real)),
          name + ': vibrational temperatures')

    # moments and rotational constants from the printed geometry
    if len(atoms) > 1:
        mom, _ = g.principal_moments(std, masses)
        eig = [float(x) for x in [ln for ln in lines if ln.startswith('     Eigenvalues --')][-1]
               .split()[2:5]]
        check(all(abs(a - b) < 2e-4 for a, b in zip(mom, eig)), name + ': principal moments')
        bc = [b for b in g.rotational_constants_ghz(eig) if b > 0]
        key = ' Rotational constants (GHZ):' if len(bc) == 3 else ' Rotational constant (GHZ):'
        got = [float(x) for x in [ln for ln in lines if ln.startswith(key)][-1][len(key):].split()]
        check(all(abs(a - b) < 2e-4 * b for a, b in zip(got, bc)), name + ': rotational constants')
        dist_in = [g.distance(inp[i], inp[j]) for i in range(len(inp)) for j in range(i)]
        dist_std = [g.distance(std[i], std[j]) for i in range(len(std)) for j in range(i)]
        check(all(abs(a - b) < 3e-6 for a, b in zip(dist_in, dist_std)),
              name + ': standard orientation is the same geometry')
    print('ok ' if not [f for f in FAILURES if f.startswith(name)] else 'BAD', name,
          'mult', view['mult'], 'stoich', view['stoich'], 'nfreq', len(view['freqs']),
          'symnum', view['symnum'], 'ezpe %.6f' % view['ezpe'])
    return view


def check_cfg():
    with open(os.path.join(EXAMPLES, 'sorvantelic.cfg'), 'rb') as f:
        raw = f.read()
    check(raw.endswith(b'\r\n') and raw.count(b'\r\n') == raw.count(b'\n') == raw.count(b'\r'),
          'sorvantelic.cfg: CR LF line ends')
    lines = raw.decode('ascii').split('\r\n')[:-1]
    check(lines == mk.cfg_lines(), 'sorvantelic.cfg: as generated')
    check([len(x) for x in lines[:7]] == [5, 12, 73, 5, 12, 73, 73], 'sorvantelic.cfg: header widths')
    for n, (ln, (name, kind)) in enumerate(zip(lines[7:], mk.CFG_ENTRIES), 1):
        check(ln[:12] == '%12d' % n and ln[12:15] == '   ' and ln[15:] == name + '   ' + kind,
              'sorvantelic.cfg: entry %d layout' % n)
        check(os.path.exists(os.path.join(EXAMPLES, name)), 'sorvantelic.cfg: %s exists' % name)
    check([k for _, k in mk.CFG_ENTRIES].count('WELL') >= 1, 'sorvantelic.cfg: has a WELL')
    print('ok ' if not [f for f in FAILURES if f.startswith('sorvantelic')] else 'BAD',
          'sorvantelic.cfg', len(lines) - 7, 'entries')


def check_regenerates():
    """make_examples.py must reproduce the committed files byte for byte."""
    with tempfile.TemporaryDirectory() as tmp:
        code = ('import sys; sys.path.insert(0, %r); import make_examples as m; m.OUT = %r; m.main()'
                % (HERE, tmp))
        subprocess.run([sys.executable, '-c', code], check=True, stdout=subprocess.DEVNULL)
        for name in [sp['log'] for sp in mk.SPECIES] + ['sorvantelic.cfg']:
            with open(os.path.join(tmp, name), 'rb') as a, open(os.path.join(EXAMPLES, name), 'rb') as b:
                check(a.read() == b.read(), name + ': regenerates unchanged')


def numbers(line):
    out = []
    for tok in line.replace('D', 'E').split():
        try:
            out.append((float(tok), tok))
        except ValueError:
            pass
    return out


def check_real(directory):
    """Recompute the thermochemistry of real Gaussian logs and compare."""
    extra = {7: 14.0030740048, 8: 15.99491461956}
    for fname in sorted(os.listdir(directory)):
        if not fname.endswith('.log'):
            continue
        lines = lines_of(os.path.join(directory, fname))
        if any('Gaussian 16' in ln for ln in lines[:200]):
            print('%-16s skipped: Gaussian 16 prints with other physical constants' % fname)
            continue
        try:
            t = next(i for i, ln in enumerate(lines) if ln.startswith(' - Thermochemistry -'))
        except StopIteration:
            continue
        try:
            atoms, xyz = last_table(lines, g.STD_ORIENT, t)
        except ValueError:
            atoms, xyz = last_table(lines, g.INPUT_ORIENT, t)
        start = max(i for i in range(t) if lines[i].startswith(g.STD_ORIENT[:46])
                    or lines[i].startswith(g.INPUT_ORIENT[:46]))
        freqs = []
        for ln in lines[start:t]:
            if ln.startswith(' Frequencies --'):
                freqs += [float(x) for x in ln.split()[2:]]
        mult = int([ln for ln in lines[:t] if ln.startswith(' Charge =')][-1].split()[5])
        sym = 1
        for ln in lines[t:t + 40]:
            if ln.startswith(' Rotational symmetry number'):
                sym = int(ln[27:30])
        zpe = value_after(lines[t:], ' Zero-point correction=', 0)
        e = value_after(lines[t:], ' Sum of electronic and zero-point Energies=', 0) - zpe
        masses = [g.MASS.get(z, extra.get(z)) for z in atoms]
        mom, _ = g.principal_moments(xyz, masses)
        mine, _ = g.thermo_block(atoms, masses, mom, [[0, 0, 0]] * 3, freqs, mult, sym, e, '')
        real = lines[t - 1:t - 1 + len(mine)]
        worst = 0
        for a, b in zip(mine, real):
            # axes of degenerate moments are arbitrary; moments and rotational
            # constants depend on the six-decimal geometry read back
            if ('This molecule' in b or b.strip()[:1] in ('X', 'Y', 'Z')
                    or 'EIGENVALUES' in b.upper() or 'Rotational const' in b
                    or 'Rotational temp' in b):
                continue
            for (x, tx), (y, ty) in zip(numbers(a), numbers(b)):
                digits = ty.replace('D', 'E').split('E')[0]
                unit = 10 ** -(len(digits.split('.')[1]) if '.' in digits else 0)
                if 'E' in ty.replace('D', 'E'):
                    unit *= 10 ** int(ty.replace('D', 'E').split('E')[1])
                worst = max(worst, abs(x - y) / unit)
        print('%-16s largest difference %.1f units of the last printed digit' % (fname, worst))
        check(worst <= 3.0, fname + ': thermochemistry reproduced')


def main():
    for sp in mk.SPECIES:
        check_log(sp)
    check_cfg()
    check_regenerates()
    if '--gaussian' in sys.argv:
        check_real(sys.argv[sys.argv.index('--gaussian') + 1])
    print('%d failed' % len(FAILURES) if FAILURES else 'all checks passed')
    return 1 if FAILURES else 0


if __name__ == '__main__':
    sys.exit(main())
