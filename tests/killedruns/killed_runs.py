#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs killed midway on exFAT, each followed by a whole run: what do they leave?

Usage (as root, in a mount namespace of its own, e.g. through tests/support/with_own_mounts.sh):
    killed_runs.py SORTONCE... [--runs 30] [--files 2000] [--seed 1] [--earliest 0.3] [--latest 1.6]

Each SORTONCE is the sortonce program of a build (build/tests/sortonce). Each run mounts a fresh copy of one exFAT
image through exfat-fuse, holding FILES files in Downloads, sorts it with SORTONCE, kills that with SIGKILL at a
moment drawn between EARLIEST and LATEST seconds after it said "started", then sorts the folder again to the end
with the same program and looks at what the two left: a file lost or doubled, an empty file or a placeholder in a
destination folder, and whether the second run's lines name it. With several programs, each run gives each of them
the same moment in turn, so that builds are compared side by side under the same load; the moments come from the
seed.
"""

import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

EXTENSIONS = [".exe", ".pdf", ".jpg", ".mp3", ".zip", ".txt", "", ".qqq"]
PLACEHOLDER = b'Quillmar placeholder for "'
KEPT_EMPTY = "Kept an empty file that an interrupted move may have left where this file would go: "
FOUND_PLACEHOLDER = "Found a placeholder that an interrupted move of another file left; it holds no data and can be deleted: "


def names(count):
    return [f"File-{number:04d}-Data{EXTENSIONS[number % len(EXTENSIONS)]}" for number in range(count)]


def content(name):
    return f"content of {name}\n".encode()


class Exfat:
    """An exFAT image mounted through exfat-fuse on a loop device, as a stick is."""

    def __init__(self, image, mount_point):
        self.mount_point = mount_point
        mount_point.mkdir(parents=True, exist_ok=True)
        device = subprocess.run(["losetup", "--find", "--show", str(image)], check=True, capture_output=True,
                                text=True).stdout.strip()
        subprocess.run(["mount.exfat-fuse", device, str(mount_point)], check=True, capture_output=True)
        # The loop device goes when the mount lets go of it.
        subprocess.run(["losetup", "--detach", device], check=True)

    def unmount(self):
        subprocess.run(["fusermount3", "-u", str(self.mount_point)], check=True)


def make_image(image, work, files):
    subprocess.run(["truncate", "--size=64M", str(image)], check=True)
    subprocess.run(["mkfs.exfat", str(image)], check=True, capture_output=True)
    mount = Exfat(image, work / "making")
    downloads = mount.mount_point / "Downloads"
    downloads.mkdir()
    for name in names(files):
        (downloads / name).write_bytes(content(name))
    mount.unmount()


def sort(sortonce, folder, kill_after=None):
    """Sorts folder once; killed kill_after seconds after it started, when given. Returns its lines."""
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    process = subprocess.Popen([str(sortonce), str(folder)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               env=environment)
    if process.stdout.readline() != b"started\n":
        sys.exit("sortonce did not start")
    if kill_after is None:
        lines = process.stdout.read().decode().splitlines()
        process.wait()
        return lines
    time.sleep(kill_after)
    process.send_signal(signal.SIGKILL)
    process.wait()
    return []


def look(downloads, files, lines):
    """What the two runs left that is not a whole file at a name of its own, each with whether a line names it."""
    expected = {content(name): name for name in names(files)}
    seen = {}
    findings = []
    for path in sorted(downloads.rglob("*")):
        if not path.is_file():
            continue
        data = path.read_bytes()
        if data in expected:
            seen[data] = seen.get(data, 0) + 1
            continue
        shown = str(path)
        if not data:
            named = KEPT_EMPTY + shown in lines
            findings.append(("empty file", shown, named))
        elif data.startswith(PLACEHOLDER):
            named = FOUND_PLACEHOLDER + shown in lines
            findings.append(("placeholder", shown, named))
        else:
            findings.append(("unknown file", shown, False))
    for data, name in expected.items():
        if seen.get(data, 0) != 1:
            findings.append(("lost" if data not in seen else "doubled", name, False))
    return findings


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("sortonce", type=lambda path: Path(path).resolve(), nargs="+")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--files", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--earliest", type=float, default=0.3)
    parser.add_argument("--latest", type=float, default=1.6)
    arguments = parser.parse_args()
    moments = random.Random(arguments.seed)

    work = Path(tempfile.mkdtemp(prefix="killed-runs-"))
    try:
        pristine = work / "pristine.img"
        make_image(pristine, work, arguments.files)
        tally = {program: {"with empty file": 0, "empty files": 0, "unexplained": 0} for program in arguments.sortonce}
        for run in range(1, arguments.runs + 1):
            kill_after = moments.uniform(arguments.earliest, arguments.latest)
            for program in arguments.sortonce:
                image = work / "run.img"
                shutil.copyfile(pristine, image)
                mount = Exfat(image, work / "mnt")
                downloads = mount.mount_point / "Downloads"
                sort(program, downloads, kill_after)
                left_in_place = sum(1 for path in downloads.iterdir() if path.is_file())
                lines = sort(program, downloads)
                findings = look(downloads, arguments.files, lines)
                mount.unmount()
                empties = [finding for finding in findings if finding[0] == "empty file"]
                counts = tally[program]
                counts["empty files"] += len(empties)
                counts["with empty file"] += bool(empties)
                counts["unexplained"] += any(not named for _, _, named in findings)
                described = "; ".join(f"{kind} {path}" + (" (listed)" if named else " (not listed)")
                                      for kind, path, named in findings)
                print(f"run {run:3d} {program}: killed after {kill_after:.2f} s with "
                      f"{arguments.files - left_in_place} files moved; {described or 'nothing left'}", flush=True)
        for program, counts in tally.items():
            print(f"{program}: {counts['with empty file']} of {arguments.runs} runs left an empty file "
                  f"({counts['empty files']} in all); {counts['unexplained']} of {arguments.runs} left something "
                  "that no line names")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
