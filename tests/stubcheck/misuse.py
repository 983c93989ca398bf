"""Calls the stub must reject; mypy must report an error on each line marked so."""

import corvane
import corvane.audit
import corvane.guard

corvane.classify(5)  # error
corvane.classify("ls", {"cwd": 5})  # error
corvane.classify("ls", {"unknown": "x"})  # error
corvane.risk_score("ls", None)  # error
corvane.classify_batch(["ls"])[0]["scor"]  # error
corvane.guard.decide("ls", None, 81)  # error
corvane.guard.decide("ls")["decision"] == 3  # error
corvane.audit.Summary().add_log("ls\n", source="a.log")  # error
corvane.audit.Summary().add(corvane.classify("ls"), source="a.log", line="3")  # error
corvane.audit.Summary().add(corvane.classify("ls"), source="a", line=1, decision="block")  # error

import corvane.dask

corvane.dask.audit("a.log", 5)  # error
corvane.dask.audit("a.log", block_size=1.5)  # error
