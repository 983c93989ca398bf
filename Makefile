# Shortcuts for the fuzzing and sanitizer runs; scripts/ holds the commands themselves.
FUZZ_SECONDS ?= 60

.PHONY: test sanitize fuzz fuzz-classify fuzz-rules fuzz-hook fuzz-scan

test:
	bash scripts/test.sh

sanitize:
	CORVANE_FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/sanitize.sh

fuzz: fuzz-classify fuzz-rules fuzz-hook fuzz-scan

fuzz-classify:
	bash scripts/fuzz.sh classify $(FUZZ_SECONDS)

fuzz-rules:
	bash scripts/fuzz.sh rules $(FUZZ_SECONDS)

fuzz-hook:
	bash scripts/fuzz.sh hook $(FUZZ_SECONDS)

fuzz-scan:
	bash scripts/fuzz.sh scan $(FUZZ_SECONDS)
