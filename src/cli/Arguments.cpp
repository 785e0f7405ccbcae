/*
 * Turns the words of the command line into a checked request, or into one line saying why they
 * were refused. ParseArguments scans the words with getopt_long and collects options and plain
 * words separately, because an option may stand before the command it belongs to. The plain words
 * then settle the command, Takes refuses options foreign to it, and each value is checked and
 * stored. Rules that span several options come last, once all of them are stored. The help texts
 * at the end are written by hand beside these tables, so a new option has to be entered in both.
 */
#include "cli/Arguments.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>

#include "data/ReportDestination.h"

namespace {

// Options with a short form use their letter as the id, so -y and --year come back from getopt as
// the same value. The long-only ones count up from 1000, beyond any character, and so cannot
// collide with a letter or with getopt's own results 1, '?' and ':'.
enum OptionId {
  kOptHelp = 'h',
  kOptVersion = 'V',
  kOptDepartment = 'd',
  kOptYear = 'y',
  kOptEmployee = 'e',
  kOptAll = 'a',
  kOptOutput = 'o',
  kOptHours = 1000,
  kOptData,
  kOptTo,
  kOptMonths,
  kOptStart,
  kOptFields,
  kOptCopies,
  kOptPaper,
  kOptRaw,
  kOptFrom,
  kOptPattern,
  kOptKeep,
  kOptDryRun,
};

// With a null flag pointer getopt_long returns the last column, the OptionId. An option with a
// short letter must agree with kShortOptions on taking a value: required_argument here, a ':'
// after the letter there. The all-zero entry ends the table for getopt_long.
const option kOptions[] = {
    {"help", no_argument, nullptr, kOptHelp},
    {"version", no_argument, nullptr, kOptVersion},
    {"department", required_argument, nullptr, kOptDepartment},
    {"year", required_argument, nullptr, kOptYear},
    {"employee", required_argument, nullptr, kOptEmployee},
    {"all", no_argument, nullptr, kOptAll},
    {"output", required_argument, nullptr, kOptOutput},
    {"hours", required_argument, nullptr, kOptHours},
    {"data", required_argument, nullptr, kOptData},
    {"to", required_argument, nullptr, kOptTo},
    {"months", required_argument, nullptr, kOptMonths},
    {"start", required_argument, nullptr, kOptStart},
    {"fields", required_argument, nullptr, kOptFields},
    {"copies", required_argument, nullptr, kOptCopies},
    {"paper", required_argument, nullptr, kOptPaper},
    {"raw", no_argument, nullptr, kOptRaw},
    {"from", required_argument, nullptr, kOptFrom},
    {"pattern", required_argument, nullptr, kOptPattern},
    {"keep", no_argument, nullptr, kOptKeep},
    {"dry-run", no_argument, nullptr, kOptDryRun},
    {nullptr, 0, nullptr, 0},
};
// Leading '-' hands over the other words in their place (whatever
// POSIXLY_CORRECT says), ':' reports a missing value as ':'; opterr 0 keeps
// getopt quiet, so every message is this program's own single line.
constexpr const char* kShortOptions = "-:hVd:y:e:ao:";

// The length and digit tests come first because they make the text comparison agree with the
// numeric one: "1994" lies between the bounds, "1860" and "2100" do not.
bool IsYear(const std::string& s) {
  if (s.size() != 4) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return s >= "1861" && s <= "2099";
}

// Which options a command takes, for the refusal of the others.
bool Takes(CliCommand command, int id) {
  // ParseArguments asks this for every option it collected before it looks at the value. An id
  // without a case falls to the default and is refused for every command, so a new option needs a
  // case here as well as in the switch that stores it.
  const bool exports = command == CliCommand::kExportIcal || command == CliCommand::kExportCsv;
  switch (id) {
    case kOptData:
    case kOptDepartment:
    case kOptYear:
      return true;
    case kOptOutput:
      return exports || command == CliCommand::kPrint;
    case kOptEmployee:
    case kOptAll:
      return command == CliCommand::kExportIcal || command == CliCommand::kFill;
    case kOptHours:
      return command == CliCommand::kExportCsv;
    // One option with two meanings: the last day for the exports and fill, the destination for
    // print. ParseArguments tells them apart by the command.
    case kOptTo:
      return exports || command == CliCommand::kPrint || command == CliCommand::kFill;
    case kOptMonths:
      return exports || command == CliCommand::kPrint;
    case kOptFrom:
      return exports || command == CliCommand::kFill;
    case kOptStart:
    case kOptFields:
    case kOptCopies:
    case kOptPaper:
    case kOptRaw:
      return command == CliCommand::kPrint;
    case kOptPattern:
    case kOptKeep:
      return command == CliCommand::kFill;
    case kOptDryRun:
      return command == CliCommand::kImportCsv || command == CliCommand::kFill;
    default:
      return false;
  }
}

// Gives the long name even when the short letter was typed: -e with a command that doesn't take it
// is reported as --employee. The test of o.name skips the closing entry, whose name is null.
std::string OptionName(int id) {
  for (const option& o : kOptions)
    if (o.name && o.val == id) return std::string("--") + o.name;
  return "?";
}

}  // namespace

// Errors come back in the result, and args may then be partly filled, so callers must look at ok
// first. The scan works through getopt's global variables, so two threads must not run it at the
// same time.
ParsedArguments ParseArguments(const std::vector<std::string>& args) {
  ParsedArguments result;
  // getopt wants writable char pointers, which the const argument cannot give. The pointers in
  // argv point into these copies, so the vector must not grow or change its strings while the scan
  // runs.
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  // Records the error and returns a copy of the result, so each refusal is a single return
  // statement. The second argument asks for the usage to follow the message.
  auto fail = [&](std::string error, bool usage = false) {
    result.ok = false;
    result.error = std::move(error);
    result.showUsage = usage;
    return result;
  };

  // The options in the order given, applied once the command is known.
  std::vector<std::pair<int, std::string>> given;
  bool help = false, version = false;
  // 0 starts getopt afresh (glibc), so the parser can run more than once in
  // one process.
  optind = 0;
  opterr = 0;
  std::vector<std::string> words;
  // "--to queue NAME" and "--to device PATH": the name is the next word.
  bool toWantsName = false;
  for (;;) {
    const int c = getopt_long(argc, argv.data(), kShortOptions, kOptions, nullptr);
    if (c == -1) break;
    // Because of the leading '-' in kShortOptions, a word that is no option arrives as 1 with its
    // text in optarg. After "--to queue" such a word is joined to the stored value, giving "queue
    // LASER". given.back() is then certainly the --to entry, since any option in between clears
    // toWantsName.
    if (c == 1) {
      if (toWantsName) {
        given.back().second += std::string(" ") + optarg;
      } else {
        words.emplace_back(optarg);
      }
      toWantsName = false;
      continue;
    }
    // Only the word directly after queue or device counts as the name. In "print schedule --to
    // queue --raw LASER" the flag is cleared at --raw, so LASER becomes a plain word and is later
    // refused as an unknown argument.
    toWantsName = false;
    if (c == '?') {
      // An unknown short option such as -x leaves its letter in optopt, while an unknown long one
      // leaves 0 there. A value given to a flag, as in --all=x, also sets optopt, hence the second
      // test on the leading "--", which has the whole word shown.
      const std::string word = argv[static_cast<size_t>(optind - 1)];
      const std::string bad =
          optopt && word.rfind("--", 0) != 0 ? std::string("-") + static_cast<char>(optopt) : word;
      return fail("unknown option '" + bad + "'", true);
    }
    if (c == ':') {
      // A value can be missing only at the end of the line, as getopt otherwise takes the next
      // word whatever it looks like. The word before optind is therefore the option itself.
      const std::string opt = argv[static_cast<size_t>(optind - 1)];
      return fail("option '" + opt + "' needs a value");
    }
    if (c == kOptHelp) {
      help = true;
    } else if (c == kOptVersion) {
      version = true;
    } else {
      const std::string value = optarg ? optarg : "";
      // Quoting the two words as one, --to "queue LASER", skips the joining because the value is
      // not exactly "queue", yet it ends up as the same stored text.
      toWantsName = c == kOptTo && (value == "queue" || value == "device");
      given.emplace_back(c, value);
    }
  }
  // Words after "--".
  for (int i = optind; i < argc; ++i) words.emplace_back(argv[static_cast<size_t>(i)]);

  CliArguments& a = result.args;
  // Help wins over version, and both over a missing or wrong command and over the checks of option
  // values. Unknown options and missing values were already refused during the scan.
  if (help) {
    a.command = CliCommand::kHelp;
    result.ok = true;
    return result;
  }
  if (version) {
    a.command = CliCommand::kVersion;
    result.ok = true;
    return result;
  }
  if (words.empty()) return fail("no command given", true);
  // Counts the words that the command uses up: 1 for fill, 2 for the exports and print, 3 for
  // import csv with its file. The first word beyond that count is reported as unknown.
  size_t used = 1;
  if (words[0] == "export") {
    if (words.size() < 2) return fail("export needs a format: ical or csv", true);
    if (words[1] == "ical") {
      a.command = CliCommand::kExportIcal;
    } else if (words[1] == "csv") {
      a.command = CliCommand::kExportCsv;
    } else {
      return fail("unknown export format '" + words[1] + "' (ical or csv)", true);
    }
    used = 2;
  } else if (words[0] == "print") {
    if (words.size() < 2)
      return fail("print needs a report: schedule, posting, statistics or register", true);
    a.command = CliCommand::kPrint;
    // Taken as typed; ReadPrintChoices judges the report's name further down.
    a.report = words[1];
    used = 2;
  } else if (words[0] == "import") {
    if (words.size() < 2 || words[1] != "csv") return fail("import needs a format: csv", true);
    if (words.size() < 3) return fail("import csv needs the FILE to read");
    a.command = CliCommand::kImportCsv;
    a.inputFile = words[2];
    used = 3;
  } else if (words[0] == "fill") {
    a.command = CliCommand::kFill;
  } else {
    return fail("unknown argument '" + words[0] + "'", true);
  }
  if (words.size() > used) return fail("unknown argument '" + words[used] + "'", true);

  // These tell an option that was never given from one given with an empty value, so that
  // --department "" gets its own message. An empty year cannot get past IsYear.
  bool haveDepartment = false, haveYear = false;
  // Values are applied in the order typed, so a repeated option overrides the earlier one: --year
  // 1994 --year 1995 leaves 1995. Each value is still checked, and the first bad one ends the
  // parsing.
  for (const auto& [id, value] : given) {
    if (!Takes(a.command, id))
      return fail("option '" + OptionName(id) + "' does not belong to this command", true);
    switch (id) {
      case kOptDepartment:
        a.department = value;
        haveDepartment = true;
        break;
      case kOptYear:
        if (!IsYear(value)) return fail("--year wants a four-digit year, not '" + value + "'");
        a.year = value;
        haveYear = true;
        break;
      case kOptEmployee:
        a.employee = value;
        break;
      case kOptAll:
        a.all = true;
        break;
      case kOptOutput:
        if (value.empty()) return fail("--output wants a file name");
        a.output = value;
        break;
      case kOptHours:
        if (value.empty()) return fail("--hours wants a file name");
        a.hoursOutput = value;
        break;
      case kOptData:
        if (value.empty()) return fail("--data wants a directory");
        a.dataDir = value;
        break;
      case kOptTo: {
        if (a.command != CliCommand::kPrint) {
          a.toDate = value;
          break;
        }
        // Splits at the first blank only, so a name may hold blanks itself: "queue Front Desk"
        // becomes "queue" and "Front Desk". Without a blank, find gives npos, and substr then
        // takes the whole value as the destination.
        const size_t blank = value.find(' ');
        a.to = value.substr(0, blank);
        a.toName = blank == std::string::npos ? "" : value.substr(blank + 1);
        if (a.to == "text" || a.to == "pdf") {
          if (!a.toName.empty()) return fail("--to " + a.to + " takes no name");
        } else if (a.to == "queue" || a.to == "device") {
          if (a.toName.empty())
            return fail("--to " + a.to + " needs a " + (a.to == "queue" ? "queue name" : "path"));
        } else {
          return fail("--to wants text, pdf, queue NAME or device PATH, not '" + value + "'");
        }
        break;
      }
      case kOptMonths:
        a.months = value;
        break;
      case kOptStart:
        a.start = value;
        break;
      case kOptFields:
        a.fields = value;
        break;
      case kOptCopies: {
        // At most two characters, all digits, keep std::stoi from throwing. Anything else becomes
        // 0, which the range test below refuses: "07" is read as 7, while "007" and "-1" are
        // turned down.
        const bool digits = !value.empty() && value.size() <= 2 &&
                            value.find_first_not_of("0123456789") == std::string::npos;
        a.copies = digits ? std::stoi(value) : 0;
        if (a.copies < 1 || a.copies > kMaxCopies)
          return fail("--copies wants a number from 1 to " + std::to_string(kMaxCopies) +
                      ", not '" + value + "'");
        break;
      }
      case kOptPaper: {
        // Only A to Z are folded, independent of the locale, so "A4" matches "a4". The entries of
        // PaperNames() must be lower case to be found at all.
        std::string lower;
        for (char ch : value)
          lower += ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        const std::vector<std::string>& names = PaperNames();
        if (std::find(names.begin(), names.end(), lower) == names.end()) {
          std::string known;
          for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
          return fail("--paper wants one of " + known + ", not '" + value + "'");
        }
        a.paper = lower;
        break;
      }
      case kOptRaw:
        a.raw = true;
        break;
      case kOptFrom:
        a.fromDate = value;
        break;
      case kOptPattern:
        a.pattern = value;
        break;
      case kOptKeep:
        a.keep = true;
        break;
      case kOptDryRun:
        a.dryRun = true;
        break;
      default:
        break;
    }
  }
  // Checked after the loop because the options may come in any order.
  if (!haveDepartment) return fail("--department NAME is needed");
  if (a.department.empty()) return fail("--department wants a name");
  if (!haveYear) return fail("--year YYYY is needed");
  // An empty employee counts as none given, here and in the check for fill below.
  if (a.all && !a.employee.empty()) return fail("--employee and --all exclude each other");
  if (a.command == CliCommand::kFill) {
    if (a.employee.empty() && !a.all) return fail("fill needs --employee \"LAST FIRST\" or --all");
    if (a.fromDate.empty() || a.toDate.empty()) return fail("fill needs --from DATE and --to DATE");
    if (a.pattern.empty()) return fail("fill needs --pattern CODES");
  }
  if (a.command == CliCommand::kPrint) {
    std::string error;
    const std::optional<PrintChoices> choices =
        ReadPrintChoices(a.report, a.months, a.start, a.fields, error);
    // The usage follows only when the message starts with "unknown report"; rfind from position 0
    // tests just the beginning. Rewording that message in ReadPrintChoices would silently drop the
    // usage.
    if (!choices) return fail(error, error.rfind("unknown report", 0) == 0);
    a.print = *choices;
    // These checks wait until the loop is over because --to may come after --output, --copies or
    // --paper on the line.
    if ((a.to == "queue" || a.to == "device") && !a.output.empty())
      return fail("--output does not go with --to " + a.to);
    if (a.to == "queue" && !IsQueueName(a.toName))
      return fail("--to queue: '" + a.toName + "' is no print queue name");
    if (a.to == "device" && !IsDevicePath(a.toName))
      return fail("--to device wants a path below /dev, not '" + a.toName + "'");
    // Compares with the defaults instead of noting whether the option was given, so an explicit
    // --copies 1 passes with any destination. When both options are out of place, the message
    // names --raw.
    if ((a.copies != 1 || a.raw) && a.to != "queue")
      return fail(std::string(a.raw ? "--raw" : "--copies") + " goes only with --to queue");
    if (!a.paper.empty() && a.to != "queue" && a.to != "pdf")
      return fail("--paper goes only with --to pdf or --to queue");
  }
  result.ok = true;
  return result;
}

// Kept apart from HelpText, which embeds it, so that the synopsis can also be shown alone after an
// error.
std::string Usage() {
  return "Usage: rotavia                      the full-screen program\n"
         "       rotavia export ical --department NAME --year YYYY\n"
         "                           [--employee \"LAST FIRST\" | --all] [--from DATE]\n"
         "                           [--to DATE] [--months LIST] [--output FILE]\n"
         "       rotavia export csv --department NAME --year YYYY [--hours FILE]\n"
         "                          [--from DATE] [--to DATE] [--months LIST]\n"
         "                          [--output FILE]\n"
         "       rotavia print REPORT --department NAME --year YYYY [--months LIST]\n"
         "                     [--start DATE] [--fields LIST]\n"
         "                     [--to text|pdf|queue NAME|device PATH] [--output FILE]\n"
         "                     [--copies N] [--paper NAME] [--raw]\n"
         "       rotavia import csv --department NAME --year YYYY [--dry-run] FILE\n"
         "       rotavia fill --department NAME --year YYYY\n"
         "                    (--employee \"LAST FIRST\" | --all) --from DATE --to DATE\n"
         "                    --pattern CODES [--keep] [--dry-run]\n"
         "       rotavia --help | --version\n"
         "Every command also takes --data DIR (the working directory).\n";
}

// The limits quoted here are fixed text. The 1 to 99 for --copies does not follow kMaxCopies,
// unlike the error message in ParseArguments, and the exit statuses repeat the constants in
// Arguments.h.
std::string HelpText() {
  return "Rotavia keeps the work schedules of the employees of departments.\n"
         "Started without arguments it is the full-screen program; with arguments\n"
         "it reads a department's year and writes it out, without changing any\n"
         "data file, or (import, fill) changes the year's day codes.\n"
         "\n" +
         Usage() +
         "\n"
         "Commands:\n"
         "  export ical        an iCalendar file of the schedules: one event per\n"
         "                     worked period, an all-day event for a day whose\n"
         "                     Day Type has no times\n"
         "  export csv         the year grid: one row per employee, one column per\n"
         "                     day holding the Day Type code\n"
         "  print REPORT       a report as the reports menu prints it: schedule (the\n"
         "                     monthly schedule), posting (the 7 day schedule for\n"
         "                     posting), statistics, register\n"
         "  import csv FILE    the year grid of export csv read back: every day code\n"
         "                     it gives is saved, all or nothing (note flags stay)\n"
         "  fill               a pattern of day codes repeated from --from to --to,\n"
         "                     as F7 does in the schedule editors\n"
         "\n"
         "Options:\n"
         "  -d, --department NAME  the department, as on the sign-on menu (any case)\n"
         "  -y, --year YYYY        the year of the schedules\n"
         "  -e, --employee NAME    only this employee: last name, blank, first name\n"
         "  -a, --all              every employee (the default)\n"
         "      --hours FILE       also write the worked minutes per day to FILE\n"
         "      --months LIST      schedule, exports: the months, as 3 or 1-3,12\n"
         "                         (default all)\n"
         "      --from DATE        exports, fill: the first day, YYYY-MM-DD or MM-DD\n"
         "      --to DATE          exports, fill: the last day; print: where (below)\n"
         "      --pattern CODES    fill: a code a day, \".\" for a blank day (42 at most)\n"
         "      --keep             fill: days that already hold a code stay\n"
         "      --dry-run          import, fill: say what would change, change nothing\n"
         "      --start DATE       posting: the week's first day, MM-DD or today\n"
         "      --fields LIST      register: name,address,id,job,phones,date,pay,\n"
         "                         deferred,earned,comment1,comment2,comment3 (default\n"
         "                         all); posting: breaks,hours,wages (default none)\n"
         "      --to WHERE         print: text (default), pdf, queue NAME, device PATH;\n"
         "                         a PDF without --output goes to the reports folder\n"
         "      --copies N         queue: print N copies (1 to 99)\n"
         "      --paper NAME       pdf, queue: a4, letter, legal, ... (default: the\n"
         "                         queue's paper, else the locale's)\n"
         "      --raw              queue: send the printer type's own bytes unfiltered\n"
         "  -o, --output FILE      write to FILE instead of standard output\n"
         "      --data DIR         the working directory holding RTVORG.DAT\n"
         "                         (default: the current directory)\n"
         "  -h, --help             this text\n"
         "  -V, --version          the version\n"
         "\n"
         "Exit status: 0 done, 1 the data or the output failed, 2 wrong arguments.\n";
}
