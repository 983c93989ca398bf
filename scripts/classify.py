"""Prints the classification of each command line given as an argument, as JSON lines."""

import json
import sys

import corvane

for command in sys.argv[1:]:
    print(json.dumps(corvane.classify(command), ensure_ascii=False))
