"""Writes the example logs (examples/*.log) from the Psi4 results kept in
examples/tools/psi4/*.json.  Run from anywhere: python3 make_examples.py"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gausslog as g  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)

# name, log file, title, stoichiometry, symmetry number, route of the job,
# top kind, azimuth of the first off-axis atom about the top axis, labels
SPECIES = [
    dict(name='ch4', log='ch4.log', title='CH4, methane (the well)', stoich='CH4', symnum=12,
         route='opt=tight freq rb3lyp/6-31g(d)', top='a spherical top', azimuth=45.0),
    dict(name='ts', log='ts_ch4_h.log', title='H3C..H..H, transition state of CH4 + H = CH3 + H2',
         stoich='CH5(2)', symnum=3, ts=True,
         route='opt=(ts,calcfc,noeigentest,tight) freq ub3lyp/6-31g(d)',
         top='a prolate symmetric top', azimuth=90.0),
    dict(name='ch3', log='ch3.log', title='CH3, methyl radical (product)', stoich='CH3(2)', symnum=6,
         route='opt=tight freq ub3lyp/6-31g(d)', top='an oblate symmetric top', azimuth=90.0),
    dict(name='h2', log='h2.log', title='H2, hydrogen molecule (product)', stoich='H2', symnum=2,
         route='opt=tight freq rb3lyp/6-31g(d)', top='a prolate symmetric top', azimuth=90.0),
    dict(name='h', log='h.log', title='H, hydrogen atom (product)', stoich='H(2)', symnum=1,
         route='freq ub3lyp/6-31g(d)', top=None, azimuth=0.0),
]

TIGHT = (0.000015, 0.000010, 0.000060, 0.000040)
DASH70 = ' ' + '-' * 69
ANG = g.BOHR


def matvec(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def unit(v):
    n = math.sqrt(g.dot(v, v))
    return [x / n for x in v]


def standard_frame(atoms, xyz, masses, azimuth):
    """Rotation rows (x, y, z axes) and origin of a standard orientation:
    origin at the centre of nuclear charge, z along the top axis, the first
    atom off that axis at the given azimuth."""
    origin = g.centre(xyz, [float(z) for z in atoms])
    if len(atoms) == 1:
        return [[1, 0, 0], [0, 1, 0], [0, 0, 1]], origin
    vals, vecs = g.principal_moments(xyz, masses)
    cols = [[vecs[k][j] for k in range(3)] for j in range(3)]
    spread = [abs(vals[1] - vals[0]), abs(vals[2] - vals[1])]
    if max(spread) < 1e-4 * max(vals):        # spherical top: keep the input z
        z = [0.0, 0.0, 1.0]
    elif vals[0] < 1e-6:                       # linear
        z = cols[0]
    elif spread[0] < spread[1]:                # oblate: unique axis is the largest
        z = cols[2]
    else:                                      # prolate: unique axis is the smallest
        z = cols[0]
    z = unit(z)
    # point z from the centre towards the heavier end, then fix the azimuth
    rel = [[p[k] - origin[k] for k in range(3)] for p in xyz]
    moment = sum(m * g.dot(r, z) for m, r in zip(masses, rel))
    if moment < -1e-8:
        z = [-c for c in z]
    off = next((r for r in rel if math.sqrt(max(g.dot(r, r) - g.dot(r, z) ** 2, 0)) > 1e-3),
               [1.0, 0.0, 0.0] if abs(z[0]) < 0.9 else [0.0, 1.0, 0.0])
    perp = unit([off[k] - g.dot(off, z) * z[k] for k in range(3)])
    a = math.radians(azimuth)
    # x, y such that perp = cos(a) x + sin(a) y
    other = cross(z, perp)
    x = [math.cos(a) * perp[k] - math.sin(a) * other[k] for k in range(3)]
    y = cross(z, x)
    return [x, y, z], origin


def to_frame(rot, origin, xyz):
    return [matvec(rot, [p[k] - origin[k] for k in range(3)]) for p in xyz]


def clean(v):
    return 0.0 if abs(v) < 5e-7 else v


def mode_labels(sp, freqs, modes, std_xyz):
    groups = []
    for i, f in enumerate(freqs):
        if groups and abs(f - freqs[groups[-1][-1]]) < 2.0:
            groups[-1].append(i)
        else:
            groups.append([i])
    labels = [''] * len(freqs)
    for grp in groups:
        n = len(grp)
        if sp['name'] == 'ch4':
            lab = {1: 'A1', 2: 'E', 3: 'T2'}[n]
        elif sp['name'] == 'ts':
            lab = {1: 'A1', 2: 'E'}[n]
        elif sp['name'] == 'h2':
            lab = 'SGG'
        else:  # planar D3h radical: a single mode is A2" if it moves out of plane
            if n == 2:
                lab = "E'"
            else:
                m = modes[grp[0]]
                outp = sum(m[3 * a + 2] ** 2 for a in range(len(std_xyz)))
                lab = 'A2"' if outp > 0.5 * g.dot(m, m) else "A1'"
        for i in grp:
            labels[i] = lab
    return labels


def geometry_section(atoms, in_xyz, masses, sp, energy, scf_word):
    rot, origin = standard_frame(atoms, in_xyz, masses, sp['azimuth'])
    std = [[clean(c) for c in p] for p in to_frame(rot, origin, in_xyz)]
    out = g.orientation_table(g.INPUT_ORIENT, atoms, in_xyz)
    out.append(' Stoichiometry    ' + sp['stoich'])
    out += g.orientation_table(g.STD_ORIENT, atoms, std)
    if len(atoms) > 1:
        mom, _ = g.principal_moments(std, masses)
        bc = sorted(g.rotational_constants_ghz(mom), reverse=True)
        if mom[0] < 1e-6:
            bc = [0.0, bc[0], bc[0]]
        out.append(' Rotational constants (GHZ):' + ''.join('%15.7f' % b for b in bc))
    out.append(' SCF Done:  E(%s) =%16.10f     A.U.' % (scf_word, energy))
    return out, rot, origin, std


def convergence_table(row):
    names = ['Maximum Force', 'RMS     Force', 'Maximum Displacement', 'RMS     Displacement']
    out = ['         Item               Value     Threshold  Converged?']
    for name, val, lim in zip(names, row, TIGHT):
        out.append(' %-20s %12.6f %12.6f     %s' % (name, val, lim, 'YES' if val < lim else 'NO'))
    return out


def build(sp):
    data = json.load(open(os.path.join(HERE, 'psi4', sp['name'] + '.json')))
    atoms = data['Z']
    masses = [g.MASS[z] for z in atoms]
    mult = data['mult']
    energy = data['energy']
    scf_word = ('U' if mult > 1 else 'R') + 'B3LYP'
    final_xyz = [[c * ANG for c in p] for p in data['geom_bohr']]
    charge_line = ' Charge =  0 Multiplicity = %d' % mult
    out = [DASH70, ' #P ' + sp['route'], DASH70,
           ' ' + '-' * (len(sp['title']) + 1), ' ' + sp['title'],
           ' ' + '-' * (len(sp['title']) + 1),
           ' Values: B3LYP/6-31G(d) from Psi4 1.3.2, written in the layout of a',
           ' Gaussian log by x2quindarol examples/tools/make_examples.py.',
           ' Symbolic Z-matrix:', charge_line]
    hist = data.get('history')
    start = [[c * ANG for c in p] for p in (hist['coordinates'][0] if hist else data['geom_bohr'])]
    for z, p in zip(atoms, start):
        out.append(' %-2s%20.6f%12.6f%12.6f' % (g.SYMBOL[z], p[0], p[1], p[2]))
    out.append(' ')
    if hist:
        steps = data['summary']
        for k, (coords, e) in enumerate(zip(hist['coordinates'], hist['energy'])):
            xyz = [[c * ANG for c in p] for p in coords]
            sec, _, _, _ = geometry_section(atoms, xyz, masses, sp, e, scf_word)
            out += sec
            out += [' Berny optimization.', ' Step number %3d' % (k + 1)]
            out += convergence_table(steps[k])
        out += [' Optimization completed.', '    -- Stationary point found.']
        sec, _, _, _ = geometry_section(atoms, final_xyz, masses, sp, energy, scf_word)
        out += sec
        out += [' ', ' Link1:  Proceeding to internal job step number  2.', DASH70,
                ' #P Geom=AllCheck Guess=TCheck SCRF=Check GenChk %s/6-31G(d) Freq' % scf_word,
                DASH70, charge_line]
    sec, rot, origin, std = geometry_section(atoms, final_xyz, masses, sp, energy, scf_word)
    out += sec
    out.append(' ')
    freqs = []
    if len(atoms) > 1:
        linear = len(atoms) == 2
        freqs, redm, frc, modes, low = g.harmonic_analysis(final_xyz, masses, data['hessian'], linear)
        # displacements into the standard orientation
        modes = [sum((matvec(rot, m[3 * a:3 * a + 3]) for a in range(len(atoms))), [])
                 for m in modes]
        labels = mode_labels(sp, freqs, modes, std)
        out.append(' Full mass-weighted force constant matrix:')
        nzero = 5 if linear else 6
        first = low[:nzero]
        out.append(' Low frequencies ---' + ''.join('%10.4f' % f for f in first))
        out.append(' Low frequencies ---' + ''.join('%10.4f' % f for f in freqs[:3]))
        nimag = sum(1 for f in freqs if f < 0)
        if nimag:
            out.append(' ******    %d imaginary frequencies (negative Signs) ****** ' % nimag)
        check = [abs(a - b) for a, b in zip(freqs, data['psi4_freqs'])]
        assert max(check) < 0.05, (sp['name'], check)
    out += [' Harmonic frequencies (cm**-1), IR intensities (KM/Mole), Raman scattering',
            ' activities (A**4/AMU), depolarization ratios for plane and unpolarized',
            ' incident light, reduced masses (AMU), force constants (mDyne/A),',
            ' and normal coordinates:']
    if freqs:
        out += g.frequency_blocks(atoms, freqs, labels, redm, frc, modes)
    out.append(' ')
    mom, vecs = g.principal_moments(std, masses)
    axes = [[clean(vecs[k][j]) for j in range(3)] for k in range(3)]
    block, _ = g.thermo_block(atoms, masses, mom, axes, freqs, mult, sp['symnum'], energy, sp['top'])
    out += block
    out.append(' ')
    if hist:
        out += [' Optimization completed.', '    -- Stationary point found.']
    out.append(' ')
    return out


# The run settings and entries of the bundled configuration, in file order.
CFG_HEADER = dict(eunit='KCAL', ntemp=2, templist='298 1000', punit='ATM', npress=3,
                  presslist='0.1 1 10', grainline='10    400     900     50000')
CFG_ENTRIES = [('ch4.log', 'WELL'), ('ts_ch4_h.log', 'TS'), ('ch3.log', 'PROD'),
               ('h2.log', 'PROD'), ('h.log', 'PROD')]


def cfg_lines():
    """The lines the set-up dialogue writes for these answers: one free-form
    write per line, so each starts with a blank, integers take 11 columns and
    the 4- and 72-character texts are written in full."""
    h = CFG_HEADER
    lines = [' ' + h['eunit'].ljust(4)[:4], ' %11d' % h['ntemp'], ' ' + h['templist'].ljust(72),
             ' ' + h['punit'].ljust(4)[:4], ' %11d' % h['npress'], ' ' + h['presslist'].ljust(72),
             ' ' + h['grainline'].ljust(72)]
    for n, (name, kind) in enumerate(CFG_ENTRIES, 1):
        lines.append(' %11d %s%s%s%s' % (n, '  ', name, '   ', kind))
    return lines


def main():
    with open(os.path.join(OUT, 'sorvantelic.cfg'), 'w', newline='') as f:
        f.write(''.join(line + '\r\n' for line in cfg_lines()))
    print('wrote sorvantelic.cfg')
    for sp in SPECIES:
        lines = build(sp)
        with open(os.path.join(OUT, sp['log']), 'w', newline='') as f:
            f.write('\n'.join(lines) + '\n')
        print('wrote', sp['log'], len(lines), 'lines')


if __name__ == '__main__':
    main()
