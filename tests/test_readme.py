"""The README's examples print what the README shows (scripts/readme_examples.py), and the
runner's update mode rewrites what differs."""

import subprocess
import sys
from pathlib import Path

import pytest

RUNNER = Path(__file__).resolve().parents[1] / "scripts" / "readme_examples.py"

pytestmark = pytest.mark.unsanitized


def examples(*args):
    return subprocess.run(
        [sys.executable, str(RUNNER), *args], capture_output=True, text=True, timeout=600
    )


def test_every_readme_example_prints_what_the_readme_shows():
    done = examples()
    assert done.returncode == 0, done.stdout + done.stderr


STALE = """\
# A page

```console
$ cat commands.log
ls
rm -rf /
$ corvane audit commands.log --top 1 | tail -n 1
  line 9        safe       0  pwd
$ echo $?
7
```

```python
import corvane

corvane.risk_level("ls")   # 'critical'
corvane.risk_score("ls") == 0   # a prose comment is no value
[corvane.risk_score(c) for c in ("ls", "rm -rf /")]
# [1,
# 2]
```

<!-- readme-examples: skip -->
```python
raise SystemExit("skipped blocks never run")
```
"""

UPDATED = """\
$ corvane audit commands.log --top 1 | tail -n 1
  line 2        critical 100  rm -rf /
$ echo $?
0
```

```python
import corvane

corvane.risk_level("ls")   # 'safe'
corvane.risk_score("ls") == 0   # a prose comment is no value
[corvane.risk_score(c) for c in ("ls", "rm -rf /")]
# [0, 100]
```
"""


def test_check_reports_each_stale_example_and_update_rewrites_them(tmp_path):
    readme = tmp_path / "README.md"
    readme.write_text(STALE)
    check = examples("--readme", str(readme))
    assert check.returncode == 1
    assert check.stdout.count("README.md:") == 4, check.stdout
    assert "3 example(s) differ" not in check.stdout and "4 example(s) differ" in check.stdout

    assert examples("--readme", str(readme), "--update").returncode == 0
    assert UPDATED in readme.read_text()
    assert examples("--readme", str(readme)).returncode == 0


def test_a_failing_snippet_is_reported_with_its_line(tmp_path):
    readme = tmp_path / "README.md"
    readme.write_text("```python\nimport corvane\n\ncorvane.classify(5)\n```\n")
    done = examples("--readme", str(readme))
    assert done.returncode == 1
    assert "README.md:4: TypeError: argument 'command'" in done.stdout
