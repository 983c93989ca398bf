"""`python -m corvane`: the corvane command."""

import sys

from corvane.cli import main

if __name__ == "__main__":
    sys.exit(main())
