// Built-in zsh-specific detectors, consulted only for commands run under zsh: the rows.
// The scan that fires them is detectors/zsh.cpp.
#pragma once

#include <span>

#include "rules/injection.h"

namespace corvane {

enum class ZshRule : std::uint8_t {
  Zmodload,
  ZshSystemModule,
  ZshZptyModule,
  ZshNetTcp,
  ZshNetSocket,
  ZshMapfile,
  ZshFilesModule,
  EmulateEval,
  Sysopen,
  SysreadSyswrite,
  GlobQualifierExec,
  EqualsExpansion,
  AlwaysBlock,
  PrecommandNoglob,
  ZshAutoload,
};

std::span<const DetectorRule> zsh_rules();

}  // namespace corvane
