"""`python -m corvane`: runs the corvane command installed beside this interpreter."""

import os
import shutil
import sys
import sysconfig
from pathlib import Path


def find_command() -> str | None:
    """The installed `corvane` executable: the running environment's scripts, then PATH."""
    beside = Path(sysconfig.get_path("scripts")) / "corvane"
    if beside.is_file() and os.access(beside, os.X_OK):
        return str(beside)
    return shutil.which("corvane")


def main() -> int:
    command = find_command()
    if command is None:
        print("corvane: the corvane command is not installed", file=sys.stderr)
        return 127
    sys.stdout.flush()
    os.execv(command, [command, *sys.argv[1:]])
    return 127  # not reached


if __name__ == "__main__":
    sys.exit(main())
