#!/usr/bin/python3
"""Installs the build as a user would and checks what lands where.

`cmake --install` into a scratch prefix must give exactly the expected files,
with a desktop entry and AppStream metadata that their validators accept
without a remark (pedantic ones too, but for the app id's upper-case
letters), icons of the sizes their folders promise, and a desktop entry that
a file manager offers for BMP pictures (xdg-mime and gio, the prefix being
the desktop's only one). The Debian package made by cpack must pass lintian
without errors and without hardening tags, hold the same files under /usr,
name the
libraries it needs, and its programs, unpacked into a scratch root, must run
from there: bmp2hex --version names the version and the licence, and a
conversion gives byte for byte what the built bmp2hex gives. The AppStream
metadata and the change log name the version being built.

usage: package_test.py --build-dir DIR --app-id ID --package NAME --version V --picture BMP
"""

import argparse
import gzip
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

TIMEOUT = 300


class Failure(Exception):
    pass


def expected_files(app_id, package):
    """What an install holds, relative to its prefix."""
    icons = "share/icons/hicolor"
    return sorted([
        "bin/bmp2hex",
        "bin/bmpconverter",
        f"share/applications/{app_id}.desktop",
        "share/bash-completion/completions/bmp2hex",
        f"share/doc/{package}/changelog.gz",
        f"share/doc/{package}/copyright",
        f"{icons}/256x256/apps/{app_id}.png",
        f"{icons}/48x48/apps/{app_id}.png",
        f"{icons}/scalable/apps/{app_id}.svg",
        "share/man/man1/bmp2hex.1.gz",
        "share/man/man1/bmpconverter.1.gz",
        f"share/metainfo/{app_id}.metainfo.xml",
    ])


def run(*command, text=True):
    """Runs a command to its end; a failure carries its output."""
    result = subprocess.run(command, capture_output=True, text=text, timeout=TIMEOUT)
    if result.returncode != 0:
        output = result.stdout + result.stderr
        raise Failure(f"{' '.join(command)} ended with {result.returncode}:\n"
                      f"{output if text else output.decode(errors='replace')}")
    return result


def files_under(root):
    found = []
    for folder, _, names in os.walk(root):
        found += [os.path.relpath(os.path.join(folder, name), root) for name in names]
    return sorted(found)


def expect_same_files(what, actual, expected):
    if actual != expected:
        missing = sorted(set(expected) - set(actual))
        extra = sorted(set(actual) - set(expected))
        raise Failure(f"{what}: missing {missing}, unexpected {extra}")


def png_size(path):
    with open(path, "rb") as png:
        head = png.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise Failure(f"{path} is not a PNG picture")
    return struct.unpack(">II", head[16:24])


def check_versions(prefix, app_id, package, version):
    """The AppStream metadata's newest release and the change log's newest
    entry are the version being built."""
    metainfo = ElementTree.parse(os.path.join(prefix, f"share/metainfo/{app_id}.metainfo.xml"))
    newest = metainfo.getroot().find("releases/release").get("version")
    if newest != version:
        raise Failure(f"the AppStream metadata's newest release is {newest}, not {version}")
    with gzip.open(os.path.join(prefix, f"share/doc/{package}/changelog.gz"), "rt") as changelog:
        entry = changelog.readline()
    if not entry.startswith(f"{package} ({version}) "):
        raise Failure(f"the change log's newest entry is {entry.strip()!r}, not of {version}")


# What appstreamcli validate --pedantic says of the app id, whose upper-case
# letters are the desktop entry's and icons' names too.
APP_ID_REMARKS = {"cid-contains-uppercase-letter", "cid-maybe-not-rdns"}
BMP_TYPES = ("image/bmp", "image/x-bmp", "image/x-ms-bmp")


def check_desktop_entry(prefix, app_id):
    entry = os.path.join(prefix, f"share/applications/{app_id}.desktop")
    said = run("desktop-file-validate", entry)
    if said.stdout.strip() or said.stderr.strip():
        raise Failure(f"desktop-file-validate remarks:\n{said.stdout}{said.stderr}")
    with open(entry, encoding="utf-8") as text:
        keys = dict(line.rstrip("\n").split("=", 1) for line in text if "=" in line)
    if keys.get("Exec") != "bmpconverter %f":
        raise Failure(f"the desktop entry runs {keys.get('Exec')!r}, not with the file (%f)")
    if not set(BMP_TYPES) <= set(keys.get("MimeType", "").split(";")):
        raise Failure(f"the desktop entry's MimeType {keys.get('MimeType')!r} lacks {BMP_TYPES}")
    metainfo = os.path.join(prefix, f"share/metainfo/{app_id}.metainfo.xml")
    said = run("appstreamcli", "validate", "--no-net", "--pedantic", "--format", "yaml", metainfo)
    remarks = {line.split(":", 1)[1].strip() for line in said.stdout.splitlines()
               if line.strip().startswith("tag:")}
    if remarks - APP_ID_REMARKS:
        raise Failure(f"appstreamcli validate --pedantic remarks:\n{said.stdout}")


def check_file_manager_view(prefix, scratch, app_id):
    """With the prefix as the desktop's only data folder and a home of its
    own, the entry is what opens a BMP picture."""
    run("update-desktop-database", os.path.join(prefix, "share/applications"))
    home = os.path.join(scratch, "home")
    os.makedirs(home)
    # GLib offers only entries whose program it finds.
    env = {"PATH": os.path.join(prefix, "bin") + ":/usr/bin:/bin", "HOME": home,
           "XDG_DATA_DIRS": os.path.join(prefix, "share"),
           "XDG_DATA_HOME": os.path.join(home, "data"),
           "XDG_CONFIG_HOME": os.path.join(home, "config"), "XDG_CONFIG_DIRS": home}
    entry = f"{app_id}.desktop"
    default = subprocess.run(["xdg-mime", "query", "default", "image/bmp"], env=env,
                             capture_output=True, text=True, timeout=TIMEOUT).stdout.strip()
    if default != entry:
        raise Failure(f"xdg-mime query default image/bmp gives {default!r}, not {entry}")
    listed = subprocess.run(["gio", "mime", "image/bmp"], env=env, capture_output=True,
                            text=True, timeout=TIMEOUT).stdout
    if not listed.startswith("Default application for ") or f"\t{entry}\n" not in listed:
        raise Failure(f"gio mime image/bmp does not offer {entry}:\n{listed}")
    os.remove(os.path.join(prefix, "share/applications/mimeinfo.cache"))


def check_install(build_dir, prefix, scratch, app_id, package):
    run("cmake", "--install", build_dir, "--prefix", prefix)
    expect_same_files("cmake --install", files_under(prefix), expected_files(app_id, package))
    check_desktop_entry(prefix, app_id)
    check_file_manager_view(prefix, scratch, app_id)
    for size in (48, 256):
        path = os.path.join(prefix, f"share/icons/hicolor/{size}x{size}/apps/{app_id}.png")
        if png_size(path) != (size, size):
            raise Failure(f"{path} is {png_size(path)}, not {size} x {size}")
    svg = ElementTree.parse(os.path.join(prefix, f"share/icons/hicolor/scalable/apps/{app_id}.svg"))
    if svg.getroot().tag != "{http://www.w3.org/2000/svg}svg":
        raise Failure("the scalable icon is not an SVG picture")


def make_package(build_dir, out_dir, package, version):
    run("cpack", "-G", "DEB", "--config", os.path.join(build_dir, "CPackConfig.cmake"),
        "-B", out_dir)
    architecture = run("dpkg", "--print-architecture").stdout.strip()
    deb = os.path.join(out_dir, f"{package}_{version}_{architecture}.deb")
    if not os.path.isfile(deb):
        raise Failure(f"cpack made {sorted(os.listdir(out_dir))}, not {os.path.basename(deb)}")
    return deb


def check_package(deb, root, lintian_tmp, app_id, package, version):
    # lintian leaves a cache file in its temporary folder: it gets one of its
    # own, removed with the rest.
    os.mkdir(lintian_tmp)
    lintian = subprocess.run(["lintian", "--fail-on", "error", "--display-info", deb],
                             capture_output=True, text=True, timeout=TIMEOUT,
                             env=dict(os.environ, TMPDIR=lintian_tmp))
    print(f"lintian:\n{lintian.stdout}", end="")
    if lintian.returncode != 0:
        raise Failure(f"lintian found errors:\n{lintian.stdout}{lintian.stderr}")
    # Both programs read untrusted files: they are built hardened.
    hardening = [line for line in lintian.stdout.splitlines() if " hardening-" in line]
    if hardening:
        raise Failure("lintian finds the programs built without hardening:\n" +
                      "\n".join(hardening))

    depends = run("dpkg-deb", "--field", deb, "Depends").stdout
    for needed in ("libc6", "libstdc++6", "libqt6widgets6", "qt6-qpa-plugins", "libstb0"):
        if needed not in depends:
            raise Failure(f"the package does not depend on {needed}: {depends}")

    run("dpkg-deb", "-x", deb, root)
    expect_same_files("the package", files_under(root),
                      ["usr/" + path for path in expected_files(app_id, package)])
    bmp2hex = os.path.join(root, "usr/bin/bmp2hex")
    shown = run(bmp2hex, "--version").stdout.splitlines()
    if not shown or not shown[0].startswith("bmp2hex ") or not shown[0].endswith(f" {version}"):
        raise Failure(f"the installed bmp2hex --version names no version {version}: {shown}")
    if not any(line.startswith("License MIT") for line in shown):
        raise Failure(f"the installed bmp2hex --version names no MIT licence: {shown}")


def check_conversion(installed, built, picture):
    # Bytes, not text: the listing's lines end in CR LF.
    listings = [run(program, "--layout", "233", "--name", "picture", picture, text=False).stdout
                for program in (installed, built)]
    if not listings[0].startswith(b"BMP File Name = picture\r\n"):
        raise Failure(f"the installed bmp2hex gave {listings[0][:80]!r}")
    if listings[0] != listings[1]:
        raise Failure("the installed bmp2hex's listing differs from the built one's")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("--build-dir", "--app-id", "--package", "--version", "--picture"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    scratch = tempfile.mkdtemp(prefix="bmpconv_package_")
    try:
        stage = os.path.join(scratch, "stage")
        check_install(args.build_dir, stage, scratch, args.app_id, args.package)
        check_versions(stage, args.app_id, args.package, args.version)
        deb = make_package(args.build_dir, os.path.join(scratch, "cpack"), args.package,
                           args.version)
        root = os.path.join(scratch, "root")
        check_package(deb, root, os.path.join(scratch, "lintian"), args.app_id, args.package,
                      args.version)
        check_conversion(os.path.join(root, "usr/bin/bmp2hex"),
                         os.path.join(args.build_dir, "bin/bmp2hex"), args.picture)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("PASS: the install and the Debian package hold what they should, and run")
    return 0


if __name__ == "__main__":
    sys.exit(main())
