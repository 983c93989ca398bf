"""Audit summaries: counted, merged and shown as `corvane audit` shows them."""

from typing import Literal, TypedDict, final

from corvane import (
    AnalysisResult,
    ClassifyContext,
    ParseConfidence,
    QuickDecision,
    RiskFactor,
    RiskLevel,
)
from corvane.guard import Decision

__all__ = ["Summary", "detect_form"]

LogForm = Literal["lines", "jsonl"]

class LineColumns(TypedDict):
    line: list[int]
    command: list[str]
    score: list[int]
    level: list[RiskLevel]
    quick_decision: list[QuickDecision]
    decision: list[Decision]
    reason: list[str]
    risk_factors: list[list[RiskFactor]]
    parse_confidence: list[ParseConfidence]

@final
class Summary:
    """Summary(top=10)

    Counts by level and decision, the most frequent risk factors and the `top`
    highest-scored lines with their source positions. Summaries of any split of the
    data merge into the same summary.
    """

    def __new__(cls, top: int = 10) -> Summary: ...
    @property
    def top(self) -> int: ...
    @property
    def lines(self) -> int: ...
    @property
    def classified(self) -> int: ...
    @property
    def exit_status(self) -> int: ...
    def add(
        self,
        result: AnalysisResult,
        *,
        source: str,
        line: int,
        decision: Decision | None = None,
    ) -> None: ...
    def add_log(
        self,
        data: bytes,
        *,
        source: str,
        first_line: int = 1,
        form: LogForm | Literal["auto"] = "auto",
        context: ClassifyContext | None = None,
        deny_at: int = 81,
        ask_at: int = 101,
        allow_below: int = 21,
        columns: bool = False,
    ) -> LineColumns | None: ...
    def merge(self, other: Summary, /) -> Summary: ...
    def json(self) -> str: ...
    def text(self, *, colour: bool = False) -> str: ...
    def state(self) -> bytes: ...
    @classmethod
    def from_state(cls, data: bytes, /) -> Summary: ...
    def __eq__(self, value: object, /) -> bool: ...

def detect_form(line: bytes, /) -> LogForm: ...
