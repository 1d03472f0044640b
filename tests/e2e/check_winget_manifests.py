#!/usr/bin/env python3
"""check_winget_manifests.py DIR PROGRAM VERSION ARCH SCHEMAS: the winget
manifest set in DIR is whole, each file valid against the official schema of
its kind (SCHEMAS: the folder of the 1.9.0 ones), all three about one package
at VERSION, and the installer that of PROGRAM, for ARCH, its hash the one the
package manager checks after downloading. Says what is wrong and exits 1 otherwise."""
import hashlib
import json
import os
import sys

import jsonschema
import yaml

KINDS = {"version": "{}.yaml", "installer": "{}.installer.yaml", "defaultLocale": "{}.locale.{}.yaml"}


def fail(message):
    print(f"winget manifests: FAIL: {message}")
    sys.exit(1)


def main(folder, program, version, architecture, schemas):
    names = sorted(os.listdir(folder))
    versions = [name for name in names if name.count(".") == 2 and name.endswith(".yaml")]
    if len(names) != 3 or len(versions) != 1:
        fail(f"not one manifest set of three files: {names}")
    identifier = versions[0][: -len(".yaml")]
    with open(os.path.join(folder, versions[0]), encoding="utf-8") as file:
        locale = yaml.safe_load(file).get("DefaultLocale", "")
    manifests = {}
    for kind, pattern in KINDS.items():
        name = pattern.format(identifier, locale)
        if name not in names:
            fail(f"no {name} among {names}")
        with open(os.path.join(folder, name), encoding="utf-8") as file:
            manifest = yaml.safe_load(file)
        with open(os.path.join(schemas, f"manifest.{kind}.1.9.0.json"), encoding="utf-8") as file:
            schema = json.load(file)
        validator = jsonschema.validators.validator_for(schema)(schema)
        errors = [f"{'/'.join(map(str, error.absolute_path))}: {error.message}" for error in validator.iter_errors(manifest)]
        if errors:
            fail(f"{name} is not a valid {kind} manifest: " + "; ".join(errors))
        if (manifest["PackageIdentifier"], manifest["PackageVersion"]) != (identifier, version):
            fail(f"{name} is about {manifest['PackageIdentifier']} {manifest['PackageVersion']}")
        manifests[kind] = manifest
    with open(program, "rb") as file:
        digest = hashlib.sha256(file.read()).hexdigest()
    (installer,) = manifests["installer"]["Installers"]
    if installer["Architecture"] != architecture:
        fail(f"the program is for {architecture}, the manifest says {installer['Architecture']}")
    if installer["InstallerSha256"].lower() != digest:
        fail(f"InstallerSha256 {installer['InstallerSha256']}, the program's is {digest}")
    entries = manifests["installer"]["AppsAndFeaturesEntries"]
    if [(entry["ProductCode"], entry["DisplayVersion"]) for entry in entries] != [("Oru_is1", version)]:
        fail(f"the uninstall entry named is not Oru_is1 at {version}: {entries}")
    print(f"winget manifests: {identifier} {version}, valid, for the program as made")


if __name__ == "__main__":
    main(*sys.argv[1:])
