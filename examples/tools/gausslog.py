"""Harmonic analysis, rigid-rotor/harmonic-oscillator thermochemistry and
Gaussian-style printing for the example logs.  Standard library only."""

import math

# CODATA 2006 values (the set Gaussian 09 prints with).
H_PLANCK = 6.62606896e-34      # J s
C_LIGHT = 2.99792458e10        # cm/s
K_BOLTZ = 1.3806504e-23        # J/K
N_AVOG = 6.02214179e23         # 1/mol
AMU = 1.660538782e-27          # kg
BOHR = 0.52917720859           # angstrom
HARTREE = 4.35974394e-18       # J
R_GAS = 8.314472               # J/(mol K)
CAL = 4.184                    # J
ATM = 101325.0                 # Pa

# Isotope masses of the most abundant isotopes (as Gaussian's AtmWgt).
MASS = {1: 1.00782503207, 6: 12.0}
SYMBOL = {1: 'H', 6: 'C'}


# ---------------------------------------------------------------- algebra

def jacobi(a):
    """Eigenvalues (ascending) and eigenvectors (columns) of a symmetric
    matrix given as a list of rows."""
    n = len(a)
    a = [row[:] for row in a]
    v = [[1.0 if i == j else 0.0 for j in range(n)] for i in range(n)]
    for _ in range(100):
        off = sum(a[i][j] ** 2 for i in range(n) for j in range(n) if i != j)
        if off < 1e-30:
            break
        for p in range(n - 1):
            for q in range(p + 1, n):
                if abs(a[p][q]) < 1e-300:
                    continue
                theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q])
                t = math.copysign(1.0, theta) / (abs(theta) + math.sqrt(theta * theta + 1.0))
                c = 1.0 / math.sqrt(t * t + 1.0)
                s = t * c
                for k in range(n):
                    akp, akq = a[k][p], a[k][q]
                    a[k][p] = c * akp - s * akq
                    a[k][q] = s * akp + c * akq
                for k in range(n):
                    apk, aqk = a[p][k], a[q][k]
                    a[p][k] = c * apk - s * aqk
                    a[q][k] = s * apk + c * aqk
                for k in range(n):
                    vkp, vkq = v[k][p], v[k][q]
                    v[k][p] = c * vkp - s * vkq
                    v[k][q] = s * vkp + c * vkq
    order = sorted(range(n), key=lambda i: a[i][i])
    vals = [a[i][i] for i in order]
    vecs = [[v[k][i] for i in order] for k in range(n)]
    return vals, vecs


def column(m, j):
    return [row[j] for row in m]


def dot(u, w):
    return sum(x * y for x, y in zip(u, w))


# --------------------------------------------------------------- geometry

def centre(xyz, weights):
    tot = sum(weights)
    return [sum(w * p[k] for w, p in zip(weights, xyz)) / tot for k in range(3)]


def inertia_tensor(xyz, masses):
    """Inertia tensor about the centre of mass, amu bohr**2 (xyz in angstrom)."""
    com = centre(xyz, masses)
    t = [[0.0] * 3 for _ in range(3)]
    for m, p in zip(masses, xyz):
        d = [(p[k] - com[k]) / BOHR for k in range(3)]
        r2 = dot(d, d)
        for i in range(3):
            for j in range(3):
                t[i][j] += m * ((r2 if i == j else 0.0) - d[i] * d[j])
    return t


def principal_moments(xyz, masses):
    vals, vecs = jacobi(inertia_tensor(xyz, masses))
    return [max(v, 0.0) if abs(v) < 1e-8 else v for v in vals], vecs


def rotational_constants_ghz(moments):
    out = []
    for i in moments:
        if i < 1e-8:
            out.append(0.0)
        else:
            out.append(H_PLANCK / (8 * math.pi ** 2 * i * AMU * (BOHR * 1e-10) ** 2) / 1e9)
    return out


def distance(p, q):
    return math.sqrt(sum((a - b) ** 2 for a, b in zip(p, q)))


# ------------------------------------------------------- harmonic analysis

def harmonic_analysis(xyz, masses, hessian, linear=False):
    """Projected harmonic analysis of a Cartesian Hessian (hartree/bohr**2,
    geometry in angstrom).  Returns (frequencies in cm-1, negative for
    imaginary modes; reduced masses in amu; force constants in mDyne/A;
    normalised Cartesian displacements per mode; low-frequency list of the
    unprojected matrix)."""
    n = len(masses)
    dim = 3 * n
    sq = [math.sqrt(masses[i // 3]) for i in range(dim)]
    fmw = [[hessian[i][j] / (sq[i] * sq[j]) for j in range(dim)] for i in range(dim)]
    # conversion of sqrt(hartree / (bohr**2 amu)) to cm-1
    conv = math.sqrt(HARTREE / ((BOHR * 1e-10) ** 2 * AMU)) / (2 * math.pi * C_LIGHT)

    def to_cm(lam):
        return math.copysign(math.sqrt(abs(lam)) * conv, lam)

    raw_vals, _ = jacobi(fmw)
    low_raw = [to_cm(v) for v in raw_vals]

    # translations and rotations in mass-weighted coordinates
    com = centre(xyz, masses)
    d = [[(p[k] - com[k]) / BOHR for k in range(3)] for p in xyz]
    ext = []
    for k in range(3):
        ext.append([sq[i] if i % 3 == k else 0.0 for i in range(dim)])
    for axis in range(3):
        vec = [0.0] * dim
        for a in range(n):
            e = [0.0, 0.0, 0.0]
            e[axis] = 1.0
            cr = [e[1] * d[a][2] - e[2] * d[a][1], e[2] * d[a][0] - e[0] * d[a][2],
                  e[0] * d[a][1] - e[1] * d[a][0]]
            for k in range(3):
                vec[3 * a + k] = cr[k] * math.sqrt(masses[a])
        ext.append(vec)
    basis = []
    for vec in ext + [[1.0 if i == j else 0.0 for i in range(dim)] for j in range(dim)]:
        w = vec[:]
        for b in basis:
            c = dot(w, b)
            w = [x - c * y for x, y in zip(w, b)]
        norm = math.sqrt(dot(w, w))
        if norm > 1e-6:
            basis.append([x / norm for x in w])
    nvib = dim - (5 if linear else 6)
    vib_basis = basis[len(basis) - nvib:]
    fint = [[dot(b1, [dot(row, b2) for row in fmw]) for b2 in vib_basis] for b1 in vib_basis]
    vals, vecs = jacobi(fint)
    freqs, redm, frc, modes = [], [], [], []
    for j in range(nvib):
        lmw = [sum(vecs[k][j] * vib_basis[k][i] for k in range(nvib)) for i in range(dim)]
        lcart = [lmw[i] / sq[i] for i in range(dim)]
        norm2 = dot(lcart, lcart)
        mu = 1.0 / norm2
        nu = to_cm(vals[j])
        # Gaussian prints the magnitude for imaginary modes too
        k_mdyne = (2 * math.pi * C_LIGHT * nu) ** 2 * mu * AMU / 100.0
        freqs.append(nu)
        redm.append(mu)
        frc.append(k_mdyne)
        modes.append([x * math.sqrt(mu) for x in lcart])
    return freqs, redm, frc, modes, low_raw


# --------------------------------------------------------- thermochemistry

LOW_MODE_KELVIN = 900.0   # modes below this get their own rows and a warning


def thermo(masses, moments, freqs, mult, symnum, temp=298.15, press=1.0):
    """RRHO thermochemistry.  Energies in J/mol, heat capacities and entropies
    in J/(mol K); partition functions as plain numbers."""
    res = {}
    kt = K_BOLTZ * temp
    m = sum(masses) * AMU
    qt = (2 * math.pi * m * kt / H_PLANCK ** 2) ** 1.5 * kt / (press * ATM)
    res['trans'] = (1.5 * R_GAS * temp, 1.5 * R_GAS, R_GAS * (math.log(qt) + 2.5), qt)
    res['elec'] = (0.0, 0.0, R_GAS * math.log(mult), float(mult))
    nonzero = [i for i in moments if i > 1e-8]
    rot_t = [H_PLANCK ** 2 / (8 * math.pi ** 2 * i * AMU * (BOHR * 1e-10) ** 2 * K_BOLTZ)
             for i in nonzero]
    if len(nonzero) == 0:
        res['rot'] = (0.0, 0.0, 0.0, 1.0)
    elif len(nonzero) == 2:
        qr = temp / (symnum * rot_t[0])
        res['rot'] = (R_GAS * temp, R_GAS, R_GAS * (math.log(qr) + 1.0), qr)
    else:
        qr = math.sqrt(math.pi) / symnum * temp ** 1.5 / math.sqrt(rot_t[0] * rot_t[1] * rot_t[2])
        res['rot'] = (1.5 * R_GAS * temp, 1.5 * R_GAS, R_GAS * (math.log(qr) + 1.5), qr)
    res['rot_temps'] = rot_t
    real = [f for f in freqs if f > 0]
    res['imag'] = len(freqs) - len(real)
    modes = []
    ev = cv = sv = 0.0
    qbot = qv0 = 1.0
    for f in real:
        th = H_PLANCK * C_LIGHT * f / K_BOLTZ
        x = th / temp
        e = R_GAS * th * (0.5 + 1.0 / math.expm1(x))
        c = R_GAS * math.exp(x) * (x / math.expm1(x)) ** 2
        s = R_GAS * (x / math.expm1(x) - math.log(-math.expm1(-x)))
        qb = math.exp(-x / 2) / -math.expm1(-x)
        q0 = 1.0 / -math.expm1(-x)
        modes.append((th, e, c, s, qb, q0))
        ev, cv, sv = ev + e, cv + c, sv + s
        qbot, qv0 = qbot * qb, qv0 * q0
    res['vib'] = (ev, cv, sv, qbot, qv0)
    res['modes'] = modes
    res['zpe'] = sum(R_GAS * md[0] / 2 for md in modes)
    etot = res['trans'][0] + res['rot'][0] + ev
    ctot = res['trans'][1] + res['rot'][1] + cv
    stot = res['trans'][2] + res['elec'][2] + res['rot'][2] + sv
    res['total'] = (etot, ctot, stot)
    qrest = res['trans'][3] * res['elec'][3] * res['rot'][3]
    res['q_total'] = (qrest * qbot, qrest * qv0)
    per = N_AVOG * HARTREE
    res['corr'] = (res['zpe'] / per, etot / per, (etot + R_GAS * temp) / per,
                   (etot + R_GAS * temp - temp * stot) / per)
    return res


# ---------------------------------------------------------------- printing

def fmt_d(x):
    """Fortran D format 0.dddddD+ee."""
    if x == 0:
        return '0.000000D+00'
    e = math.floor(math.log10(abs(x))) + 1
    mant = x / 10 ** e
    if round(abs(mant), 6) >= 1.0:
        mant /= 10
        e += 1
    return '%.6fD%s%02d' % (mant, '+' if e >= 0 else '-', abs(e))


def orientation_table(title, atoms, xyz):
    out = [title, ' ' + '-' * 69,
           ' Center     Atomic      Atomic             Coordinates (Angstroms)',
           ' Number     Number       Type             X           Y           Z',
           ' ' + '-' * 69]
    for i, (z, p) in enumerate(zip(atoms, xyz), 1):
        out.append('%7d%11d%12d    %12.6f%12.6f%12.6f' % (i, z, 0, p[0], p[1], p[2]))
    out.append(' ' + '-' * 69)
    return out


INPUT_ORIENT = '                          Input orientation:                          '
STD_ORIENT = '                         Standard orientation:                         '


def frequency_blocks(atoms, freqs, labels, redm, frc, modes):
    out = []
    for start in range(0, len(freqs), 3):
        idx = list(range(start, min(start + 3, len(freqs))))
        out.append(''.join('%23d' % (i + 1) for i in idx))
        row = ''
        for k, i in enumerate(idx):
            lab = labels[i]
            # the symbol sits at columns 22-23 of its 23-wide field; primes spill over
            start = 23 * k + (22 if len(lab) == 1 else 21 if lab == 'SGG' else 21)
            row = row.ljust(start) + lab
        out.append(row)
        out.append(' Frequencies --' + '           '.join('%12.4f' % freqs[i] for i in idx))
        out.append(' Red. masses --' + '           '.join('%12.4f' % redm[i] for i in idx))
        out.append(' Frc consts  --' + '           '.join('%12.4f' % frc[i] for i in idx))
        out.append('  Atom  AN' + '      X      Y      Z' +
                   '        X      Y      Z' * (len(idx) - 1))
        for a, z in enumerate(atoms):
            row = '%6d%4d' % (a + 1, z)
            for i in idx:
                row += '  ' + ''.join('%7.2f' % modes[i][3 * a + k] for k in range(3))
            out.append(row)
    return out


def thermo_block(atoms, masses, moments, axes, freqs, mult, symnum, energy, top_kind):
    r = thermo(masses, moments, freqs, mult, symnum)
    kc = 1.0 / (CAL * 1000.0)
    out = [' -------------------', ' - Thermochemistry -', ' -------------------',
           ' Temperature   298.150 Kelvin.  Pressure   1.00000 Atm.']
    for i, (z, m) in enumerate(zip(atoms, masses), 1):
        out.append(' Atom %5d has atomic number %2d and mass %9.5f' % (i, z, m))
    out.append(' Molecular mass: %11.5f amu.' % sum(masses))
    if len(atoms) > 1:
        out.append(' Principal axes and moments of inertia in atomic units:')
        out.append('                           1         2         3')
        out.append('     Eigenvalues -- %11.5f%10.5f%10.5f' % tuple(moments))
        for k, name in enumerate('XYZ'):
            out.append('           %s%19.5f%10.5f%10.5f' % ((name,) + tuple(axes[k])))
        out.append(' This molecule is %s.' % top_kind)
        out.append(' Rotational symmetry number %2d.' % symnum)
        rt = r['rot_temps']
        bc = [b for b in rotational_constants_ghz(moments) if b > 0]
        if len(rt) == 2:
            out.append(' Rotational temperature (Kelvin) %12.5f' % rt[0])
            out.append(' Rotational constant (GHZ):%19.6f' % bc[0])
        else:
            out.append(' Rotational temperatures (Kelvin) ' + ''.join('%12.5f' % t for t in rt))
            out.append(' Rotational constants (GHZ):' + '%18.5f' % bc[0] + ''.join('%12.5f' % b for b in bc[1:]))
    if r['imag']:
        out.append('  %3d imaginary frequencies ignored.' % r['imag'])
    out.append(' Zero-point vibrational energy %12.1f (Joules/Mol)' % r['zpe'])
    out.append('                               %12.5f (Kcal/Mol)' % (r['zpe'] * kc))
    low = [md for md in r['modes'] if md[0] < LOW_MODE_KELVIN]
    if low:
        out.append(' Warning -- explicit consideration of %3d degrees of freedom as' % len(low))
        out.append('           vibrations may cause significant error')
    temps = ['%9.2f' % md[0] for md in r['modes']]
    heads = [' Vibrational temperatures:', '          (Kelvin)']
    rows = [temps[s:s + 5] for s in range(0, len(temps), 5)] or [[]]
    if len(rows) == 1:
        rows.append([])
    for n, chunk in enumerate(rows):
        head = heads[n] if n < 2 else ''
        line = head.ljust(27) + ''.join(chunk) if chunk or n == 0 else head
        out.append(line)
    out.append(' ')
    zpe, ec, hc, gc = r['corr']
    out.append(' Zero-point correction=%35.6f (Hartree/Particle)' % zpe)
    out.append(' Thermal correction to Energy=%28.6f' % ec)
    out.append(' Thermal correction to Enthalpy=%26.6f' % hc)
    out.append(' Thermal correction to Gibbs Free Energy=%17.6f' % gc)
    out.append(' Sum of electronic and zero-point Energies=%22.6f' % (energy + zpe))
    out.append(' Sum of electronic and thermal Energies=%25.6f' % (energy + ec))
    out.append(' Sum of electronic and thermal Enthalpies=%23.6f' % (energy + hc))
    out.append(' Sum of electronic and thermal Free Energies=%20.6f' % (energy + gc))
    out.append(' ')
    out.append('                     E (Thermal)             CV                S')
    out.append('                      KCal/Mol        Cal/Mol-Kelvin    Cal/Mol-Kelvin')

    def row(name, e, c, s):
        out.append(' %-15s%15.3f%19.3f%19.3f' % (name, e * kc, c / CAL, s / CAL))
    row('Total', *r['total'])
    row('Electronic', *r['elec'][:3])
    row('Translational', *r['trans'][:3])
    row('Rotational', *r['rot'][:3])
    row('Vibrational', *r['vib'][:3])
    for i, md in enumerate(r['modes']):
        if md[0] < LOW_MODE_KELVIN:
            row('Vibration %5d' % (i + 1), md[1], md[2], md[3])
    out.append('                       Q            Log10(Q)             Ln(Q)')

    def qrow(name, q):
        out.append(' %-15s%13s%18.6f%18.6f' % (name, fmt_d(q), math.log10(q), math.log(q)))
    qrow('Total Bot', r['q_total'][0])
    qrow('Total V=0', r['q_total'][1])
    qrow('Vib (Bot)', r['vib'][3])
    for i, md in enumerate(r['modes']):
        if md[0] < LOW_MODE_KELVIN:
            qrow('Vib (Bot) %4d' % (i + 1), md[4])
    qrow('Vib (V=0)', r['vib'][4])
    for i, md in enumerate(r['modes']):
        if md[0] < LOW_MODE_KELVIN:
            qrow('Vib (V=0) %4d' % (i + 1), md[5])
    qrow('Electronic', r['elec'][3])
    qrow('Translational', r['trans'][3])
    qrow('Rotational', r['rot'][3])
    return out, r
