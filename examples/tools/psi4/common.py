import json
def run(name, mol, ts=False, do_opt=True):
    psi4.set_options({'basis': '6-31G*', 'scf_type': 'pk', 'e_convergence': 1e-10,
                      'd_convergence': 1e-10, 'g_convergence': 'gau_tight',
                      'reference': 'uks' if mol.multiplicity() > 1 else 'rks',
                      'dft_radial_points': 75, 'dft_spherical_points': 302})
    hist = None
    if do_opt:
        if ts:
            psi4.set_options({'opt_type': 'ts', 'full_hess_every': 0})
        e, hist = psi4.optimize('b3lyp', molecule=mol, return_history=True)
    e, wfn = psi4.frequency('b3lyp', molecule=mol, return_wfn=True)
    out = {'name': name, 'energy': e, 'mult': mol.multiplicity(),
           'Z': [int(mol.Z(i)) for i in range(mol.natom())],
           'mass': [mol.mass(i) for i in range(mol.natom())],
           'geom_bohr': mol.geometry().np.tolist(),
           'hessian': wfn.hessian().np.tolist(),
           'psi4_freqs': [float(x) for x in wfn.frequencies().np]}
    if hist:
        out['history'] = {'energy': [float(x) for x in hist['energy']],
                          'coordinates': [c.np.tolist() for c in hist['coordinates']],
                          'gradient': [g.np.tolist() for g in hist['gradient']]}
    json.dump(out, open(name + '.json', 'w'), indent=1)
