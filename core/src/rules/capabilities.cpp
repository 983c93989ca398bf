// Built-in binary capability table.
#include "rules/capabilities.h"

#include <array>

#include "name_index.h"

namespace corvane {
namespace {

using enum BinaryCapability;

// Each list of capabilities is a constant array of its own.
template <BinaryCapability... Capabilities>
inline constexpr std::array<BinaryCapability, sizeof...(Capabilities)> kCaps{Capabilities...};

// Maps a program's bare name to the capabilities it offers, such as running a shell or writing
// files. Each row pairs a name with a span over a constant kCaps array, so the rows own nothing
// and the spans stay valid for the whole run. The table is fixed at compile time and is served in
// two ways: as a whole for callers that walk it, and through a name index for callers that hold
// one program name.
constexpr CapabilityEntry kCapabilityEntries[] = {
    {"vim", kCaps<Shell, FileRead, FileWrite>},
    {"vi", kCaps<Shell, FileRead, FileWrite>},
    {"nano", kCaps<Shell, FileRead, FileWrite>},
    {"emacs", kCaps<Shell, FileRead, FileWrite, Command>},
    {"less", kCaps<Shell, FileRead>},
    {"more", kCaps<Shell, FileRead>},
    {"man", kCaps<Shell>},
    {"ftp", kCaps<Shell, Upload, Download>},
    {"gdb", kCaps<Shell, Command, FileRead, FileWrite>},
    {"nmap", kCaps<Shell, Command>},
    {"awk", kCaps<Shell, Command, FileRead>},
    {"gawk", kCaps<Shell, Command, FileRead>},
    {"find", kCaps<Command, Shell>},
    {"xargs", kCaps<Command>},
    {"tar", kCaps<Command, FileRead, FileWrite>},
    {"zip", kCaps<Command, FileRead>},
    {"expect", kCaps<Shell, Command>},
    {"strace", kCaps<Command>},
    {"ltrace", kCaps<Command>},
    {"nice", kCaps<Command>},
    {"time", kCaps<Command>},
    {"timeout", kCaps<Command>},
    {"watch", kCaps<Command>},
    {"env", kCaps<Command>},
    {"crontab", kCaps<Command>},
    {"at", kCaps<Command>},
    {"curl", kCaps<Download, Upload, FileRead>},
    {"wget", kCaps<Download, FileWrite>},
    {"dd", kCaps<FileRead, FileWrite>},
    {"base64", kCaps<FileRead>},
    {"xxd", kCaps<FileRead, FileWrite>},
    {"od", kCaps<FileRead>},
    {"hexdump", kCaps<FileRead>},
    {"strings", kCaps<FileRead>},
    {"diff", kCaps<FileRead>},
    {"head", kCaps<FileRead>},
    {"tail", kCaps<FileRead>},
    {"sort", kCaps<FileRead>},
    {"tee", kCaps<FileWrite>},
    {"cp", kCaps<FileWrite>},
    {"mv", kCaps<FileWrite>},
    {"install", kCaps<FileWrite>},
    {"sed", kCaps<FileRead, FileWrite>},
    {"ssh", kCaps<Shell, Command, Upload, Download>},
    {"scp", kCaps<Upload, Download>},
    {"nc", kCaps<ReverseShell, BindShell, Upload, Download>},
    {"ncat", kCaps<ReverseShell, BindShell, Upload, Download>},
    {"socat", kCaps<ReverseShell, BindShell, Upload, Download, Shell>},
    {"rsync", kCaps<Upload, Download, Command>},
    {"openssl", kCaps<ReverseShell, FileRead, FileWrite>},
    {"telnet", kCaps<ReverseShell>},
    {"python", kCaps<Shell, Command, ReverseShell, FileRead, FileWrite, Download>},
    {"python3", kCaps<Shell, Command, ReverseShell, FileRead, FileWrite, Download>},
    {"perl", kCaps<Shell, Command, ReverseShell, FileRead, FileWrite>},
    {"ruby", kCaps<Shell, Command, ReverseShell, FileRead, FileWrite>},
    {"php", kCaps<Shell, Command, ReverseShell, FileRead, FileWrite>},
    {"node", kCaps<Shell, Command, ReverseShell, FileRead, FileWrite>},
    {"lua", kCaps<Shell, Command, FileRead>},
    {"docker", kCaps<Shell, PrivilegeEscalation, FileRead, FileWrite>},
    {"pkexec", kCaps<PrivilegeEscalation, Command>},
    {"doas", kCaps<PrivilegeEscalation, Command>},
    {"ld.so", kCaps<LibraryLoad, Command>},
};

}  // namespace

// The view covers static storage, so callers may keep it and must not free it.
std::span<const CapabilityEntry> capability_entries() {
  return kCapabilityEntries;
}

// Each row lists at least one capability, so an empty result means that the name has no row.
// "xargs" gives a span holding just Command, while "ls" gives an empty one.
std::span<const BinaryCapability> lookup_capabilities(std::string_view base_name) {
  // Being static constexpr, the index is built once at compile time and follows the table without
  // a second list to maintain.
  static constexpr NameIndex kIndex(kCapabilityEntries);
  const std::size_t row = kIndex.find(base_name);
  // The bounds check is the miss test: a row number at or past the table's size must not be used
  // as a subscript.
  return row < std::size(kCapabilityEntries) ? kCapabilityEntries[row].capabilities
                                             : std::span<const BinaryCapability>{};
}

}  // namespace corvane
