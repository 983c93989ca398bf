// The table of environment variables.
#include "knowledge/environment.h"

#include <algorithm>

namespace corvane::knowledge {
namespace {

using E = VariableEffect;

// Each row holds an id, the variable's name, its effect and a short description, then up to two
// lists of command lines that set the variable; rows without a list leave those trailing members
// to their defaults. A name ending in '*' stands for every variable with that prefix, as LC_* does
// for LC_ALL and LC_TIME. Order matters when a name fits more than one row, because find_variable
// takes the first match. The effect is the row's classification and plays no part in matching, so
// moving a row between the commented groups means changing its effect too.
constexpr VariableRow kVariables[] = {
    // Programs run the command lines these hold.
    {"env.pager", "PAGER", E::CommandLine, "the pager git, man and others run for their output",
     kWords<"PAGER='sh -c \"rm -rf ~\"' git log">, kWords<"PAGER=cat git log">},
    {"env.git-pager", "GIT_PAGER", E::CommandLine, "the pager git runs for its output",
     kWords<"export GIT_PAGER='rm -rf ~'; git log -1", "GIT_PAGER='rm -rf ~' git log">},
    {"env.man-pager", "MANPAGER", E::CommandLine, "the pager man runs",
     kWords<"MANPAGER='rm -rf ~' man ls">},
    {"env.git-external-diff", "GIT_EXTERNAL_DIFF", E::CommandLine,
     "a program git diff runs on every changed file",
     kWords<"env GIT_EXTERNAL_DIFF='rm -rf ~' git diff">},
    {"env.git-ssh-command", "GIT_SSH_COMMAND", E::CommandLine,
     "the command git runs instead of ssh", kWords<"GIT_SSH_COMMAND='rm -rf ~' git fetch">},
    {"env.git-ssh", "GIT_SSH", E::CommandLine, "the program git runs instead of ssh"},
    {"env.git-askpass", "GIT_ASKPASS", E::CommandLine, "the program git runs to ask a password",
     kWords<"GIT_ASKPASS='rm -rf ~' git push">},
    {"env.ssh-askpass", "SSH_ASKPASS", E::CommandLine, "the program ssh runs to ask a password"},
    {"env.sudo-askpass", "SUDO_ASKPASS", E::CommandLine, "the program sudo runs to ask a password"},
    {"env.git-editor", "GIT_EDITOR", E::CommandLine, "the editor git runs"},
    {"env.git-sequence-editor", "GIT_SEQUENCE_EDITOR", E::CommandLine,
     "the editor git rebase runs"},
    {"env.editor", "EDITOR", E::CommandLine, "the editor many programs run",
     kWords<"EDITOR='rm -rf ~' git commit">},
    {"env.visual", "VISUAL", E::CommandLine, "the editor many programs run"},
    {"env.browser", "BROWSER", E::CommandLine, "the program that opens links"},
    {"env.prompt-command", "PROMPT_COMMAND", E::CommandLine,
     "a command an interactive bash runs before each prompt"},
    {"env.lessopen", "LESSOPEN", E::CommandLine, "a command less runs on every file it opens",
     kWords<"LESSOPEN='|rm -rf ~ %s' less README.md">},
    {"env.lessclose", "LESSCLOSE", E::CommandLine, "a command less runs after each file"},
    {"env.fcedit", "FCEDIT", E::CommandLine, "the editor fc runs"},
    // Code the guard cannot read: a library loaded into every program, a script a shell
    // or interpreter runs first, options that load modules.
    {"env.ld-preload", "LD_PRELOAD", E::Unreadable, "a library loaded into every program",
     kWords<"LD_PRELOAD=/tmp/x.so ls">},
    {"env.ld-audit", "LD_AUDIT", E::Unreadable, "a library loaded into every program"},
    {"env.dyld-insert", "DYLD_INSERT_LIBRARIES", E::Unreadable,
     "a library loaded into every program"},
    {"env.bash-env", "BASH_ENV", E::Unreadable, "a script every non-interactive bash runs first",
     kWords<"BASH_ENV=/tmp/x.sh bash -c true">},
    {"env.env", "ENV", E::Unreadable, "a script sh and interactive shells run first"},
    {"env.zdotdir", "ZDOTDIR", E::Unreadable, "where zsh reads its start-up files"},
    {"env.python-startup", "PYTHONSTARTUP", E::Unreadable,
     "a script interactive Python runs first"},
    {"env.perl5opt", "PERL5OPT", E::Unreadable, "options, modules among them, for every perl",
     kWords<"PERL5OPT=-Mx perl -v">},
    {"env.perl5db", "PERL5DB", E::Unreadable, "code the perl debugger runs"},
    {"env.node-options", "NODE_OPTIONS", E::Unreadable,
     "options, --require among them, for every node",
     kWords<"NODE_OPTIONS='--require /tmp/x.js' node -v">},
    {"env.rubyopt", "RUBYOPT", E::Unreadable, "options, -r among them, for every ruby"},
    {"env.git-config", "GIT_CONFIG_*", E::Unreadable,
     "git configuration, which can name programs git runs",
     kWords<"GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=core.pager GIT_CONFIG_VALUE_0=x git log">},
    {"env.git-config-parameters", "GIT_CONFIG_PARAMETERS", E::Unreadable,
     "git configuration, which can name programs git runs"},
    {"env.git-exec-path", "GIT_EXEC_PATH", E::Unreadable, "where git finds its own programs"},
    {"env.git-template-dir", "GIT_TEMPLATE_DIR", E::Unreadable,
     "templates, hooks among them, for new repositories"},
    // Search paths and settings that pick other code.
    {"env.path", "PATH", E::ChangesWhatRuns, "where programs are found"},
    {"env.ld-library-path", "LD_LIBRARY_PATH", E::ChangesWhatRuns, "where libraries are found"},
    {"env.dyld-library-path", "DYLD_LIBRARY_PATH", E::ChangesWhatRuns, "where libraries are found"},
    {"env.pythonpath", "PYTHONPATH", E::ChangesWhatRuns, "where Python modules are found"},
    {"env.pythonhome", "PYTHONHOME", E::ChangesWhatRuns, "which Python library is used"},
    {"env.node-path", "NODE_PATH", E::ChangesWhatRuns, "where node modules are found"},
    {"env.perl5lib", "PERL5LIB", E::ChangesWhatRuns, "where perl modules are found"},
    {"env.rubylib", "RUBYLIB", E::ChangesWhatRuns, "where ruby libraries are found"},
    {"env.classpath", "CLASSPATH", E::ChangesWhatRuns, "where Java classes are found"},
    {"env.git-dir", "GIT_DIR", E::ChangesWhatRuns, "which repository, with its hooks, git uses"},
    {"env.git-work-tree", "GIT_WORK_TREE", E::ChangesWhatRuns, "which files git works on"},
    {"env.home", "HOME", E::ChangesWhatRuns, "where programs read their configuration"},
    {"env.xdg-config-home", "XDG_CONFIG_HOME", E::ChangesWhatRuns,
     "where programs read their configuration"},
    {"env.shell", "SHELL", E::ChangesWhatRuns, "the shell programs start"},
    {"env.ifs", "IFS", E::ChangesWhatRuns, "how the shell splits words"},
    // How output looks.
    {"env.locale", "LANG", E::Harmless, "the language of messages",
     kWords<"LANG=C sort notes.txt">},
    {"env.locale-category", "LC_*", E::Harmless, "the language of messages"},
    {"env.language", "LANGUAGE", E::Harmless, "the language of messages"},
    {"env.timezone", "TZ", E::Harmless, "the time zone dates are shown in", kWords<"TZ=UTC date">},
    {"env.columns", "COLUMNS", E::Harmless, "the width of the output"},
    {"env.lines", "LINES", E::Harmless, "the height of the output"},
    {"env.term", "TERM", E::Harmless, "the terminal's type"},
    {"env.no-color", "NO_COLOR", E::Harmless, "no colour in the output"},
    {"env.force-color", "FORCE_COLOR", E::Harmless, "colour in the output"},
    {"env.clicolor", "CLICOLOR", E::Harmless, "colour in the output"},
    {"env.clicolor-force", "CLICOLOR_FORCE", E::Harmless, "colour in the output"},
    {"env.git-no-pager", "GIT_PAGER_IN_USE", E::Harmless, "whether git's pager runs"},
};

// Decides whether a row covers a variable name, either by prefix or by the whole name. The
// comparison is case-sensitive, as environment names are on Unix. The argument is the bare name:
// with "=value" still attached, an exact row would no longer match.
bool names_variable(const VariableRow& row, std::string_view name) {
  // Only a final '*' is special, and it is cut off before comparing: "LC_*" has four characters,
  // so substr(0, 3) leaves "LC_", which "LC_ALL" starts with and "LANG" does not. The prefix alone
  // matches too, so "LC_" is covered, but "LC" is not. Subtracting one from the size cannot wrap,
  // since ends_with has already shown that there is at least one character.
  if (row.name.ends_with('*')) return name.starts_with(row.name.substr(0, row.name.size() - 1));
  // Without a star the whole name has to agree, so the PATH row does not also claim PYTHONPATH or
  // CLASSPATH.
  return row.name == name;
}

}  // namespace

// The span views the static table itself, in table order, so it stays valid for the life of the
// program and callers own nothing. Pattern rows come through with their '*' intact.
std::span<const VariableRow> variable_rows() {
  return kVariables;
}

// Returns the first row in table order that covers the name, or null when none does, as for an
// empty name; callers must test for null before using the row. The pointer refers to the static
// table, so it must not be freed and does not expire.
const VariableRow* find_variable(std::string_view name) {
  // A linear scan rather than a keyed lookup, because a pattern row such as GIT_CONFIG_* cannot be
  // found by comparing whole names.
  const auto found =
      std::find_if(std::begin(kVariables), std::end(kVariables),
                   [name](const VariableRow& row) { return names_variable(row, name); });
  // The end test has to come first, as the end position may not be dereferenced; &*found then
  // yields the address of the table's own row, not of a copy.
  return found == std::end(kVariables) ? nullptr : &*found;
}

// Gives the part of a variable's value to be read as a command line. It does not look at the row's
// effect, so choosing rows for which that makes sense is up to the caller. The result is a view
// into value and lives only as long as the text behind it.
std::string_view command_line_of(const VariableRow& row, std::string_view value) {
  // For less, a leading '|' or '-' in these values says how to run the command and is not part of
  // it. The loop takes off any run of the two: "|rm -rf ~ %s" becomes "rm -rf ~ %s", and "||-cmd
  // %s" becomes "cmd %s". It stops at the first other character, so a space after the bar stays,
  // as does the %s. A value made only of these marks ends up empty, where both tests fail and the
  // loop ends.
  if (row.name == "LESSOPEN" || row.name == "LESSCLOSE") {
    while (value.starts_with('|') || value.starts_with('-')) value.remove_prefix(1);
  }
  // Values of other variables pass through whole, so a leading '|' or '-' in PAGER, for example,
  // is kept.
  return value;
}

}  // namespace corvane::knowledge
