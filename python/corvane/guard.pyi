"""The guard's decision for a command line."""

from typing import Literal, TypedDict

from corvane import ClassifyContext, ParseConfidence

__all__ = ["decide"]

Decision = Literal["allow", "none", "ask", "deny"]

class JudgedLine(TypedDict):
    command: str
    route: str
    score: int
    parse_confidence: ParseConfidence
    decision: Decision
    rule: str

class GuardVerdict(TypedDict):
    decision: Decision
    score: int
    reason: str
    rule: str
    parse_confidence: ParseConfidence
    inner: list[JudgedLine]

def decide(
    command: str,
    context: ClassifyContext | None = None,
    *,
    deny_at: int = 81,
    ask_at: int = 101,
    allow_below: int = 21,
) -> GuardVerdict: ...
