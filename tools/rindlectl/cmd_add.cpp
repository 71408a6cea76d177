// rindlectl add SOURCE [--name NAME | --use-title] [--dir PATH | --dir-id ID]: the add-feed
// job from the command line. Exit status: 0 "Ok", 3 "exists", 1 "Not loaded", 2 usage or no
// directory.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "feeds/add_feed_job.h"
#include "platform/http/fetch.h"
#include "platform/prompter.h"
#include "store/catalogue.h"

namespace {

using rindle::feeds::AddFeedOutcome;
using rindle::feeds::AddFeedRequest;
namespace dir_col = rindle::store::dir_col;

constexpr const char* kUsage =
    "usage: rindlectl add SOURCE [--name NAME | --use-title] [--dir PATH | --dir-id ID]\n";
constexpr const char* kNotFoundDirectory = "Not found directory!!!";

// Answers no to every confirmation and prints every prompt to standard error. The job never waits
// for input, and standard output keeps only the outcome line.
class StderrPrompter : public rindle::platform::Prompter {
public:
    void message(const std::string& text) override { std::cerr << text << "\n"; }
    bool confirm(const std::string& text) override {
        std::cerr << text << "\n";
        return false;
    }
};

struct Options {
    std::string source;
    std::optional<std::string> name;
    bool useTitle = false;
    std::optional<std::string> dirPath;
    std::optional<std::string> dirId;
};

bool isDecimal(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Each option may appear once, and the single positional argument is the source. A repeated
// option, an option lacking its value, a second positional argument or an empty one all reach the
// last branch and reject the whole line. For example, add feed.xml --name ends with --name
// unmatched and returns nullopt.
std::optional<Options> parse(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--name" && hasValue && !o.name) {
            o.name = args[++i];
        } else if (a == "--use-title" && !o.useTitle) {
            o.useTitle = true;
        } else if (a == "--dir" && hasValue && !o.dirPath) {
            o.dirPath = args[++i];
        } else if (a == "--dir-id" && hasValue && !o.dirId) {
            o.dirId = args[++i];
        } else if (o.source.empty() && !a.empty() && a.rfind("--", 0) != 0) {
            o.source = a;
        } else {
            return std::nullopt;
        }
    }
    // --name with --use-title, and --dir with --dir-id, exclude each other. A directory id must be
    // all decimal digits.
    if (o.source.empty() || (o.name && o.useTitle) || (o.dirPath && o.dirId)) return std::nullopt;
    if (o.dirId && !isDecimal(*o.dirId)) return std::nullopt;
    return o;
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts(1);
    for (char c : path) {
        if (c == '\\')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    // A feed's directory path text ends with a backslash (News\Tech\).
    if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
    return parts;
}

// The directory a path text such as News\Tech names, found as the tree finds it; nullopt
// unless a record with that title sits at that level.
std::optional<long long> directoryByPath(rindle::dbf::Table& directories, const std::string& path) {
    const std::vector<std::string> parts = splitPath(path);
    const int level = static_cast<int>(parts.size());
    // The level is the part count, the first part is the top-level title and the last part is the
    // wanted title. An id of 0 means nothing matched.
    const int id = rindle::store::FindDirectoryId(directories, parts.front(), parts.back(), level);
    if (id == 0) return std::nullopt;
    rindle::dbf::Cursor c(directories);
    // The found record is checked again for the exact title and level text, so only a record at
    // the named depth is accepted.
    if (!c.locate(id) || c.text(dir_col::TITLE) != parts.back() ||
        c.text(dir_col::COUNT) != std::to_string(level))
        return std::nullopt;
    return id;
}

// Physical order decides: the first record whose COUNT text is 1 is taken.
std::optional<long long> firstTopLevelDirectory(rindle::dbf::Table& directories) {
    rindle::dbf::Cursor c(directories);
    for (bool more = c.first(); more; more = c.next())
        if (c.text(dir_col::COUNT) == "1") return static_cast<long long>(c.number(dir_col::ID));
    return std::nullopt;
}

int runAdd(const rindlectl::Invocation& inv) {
    const std::optional<Options> options = parse(inv.args);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    // A name is required unless --use-title asks for the feed's own title. An empty --name counts
    // as missing.
    if (!options->useTitle && (!options->name || options->name->empty())) {
        std::cerr << "Input Name!!!\n" << kUsage;
        return 2;
    }
    rindle::platform::http::globalInit();
    rindle::store::Catalogue catalogue(inv.appDir);
    catalogue.open();
    rindle::dbf::Table& directories = catalogue.directories();

    AddFeedRequest request;
    request.name = options->name.value_or("");
    request.useTitle = options->useTitle;
    request.address = options->source;
    request.directoryBy = AddFeedRequest::DirectoryBy::Id;
    std::optional<long long> directory;
    // With an empty directory table nothing is looked up, so even --dir-id ends with Not found
    // directory and exit 2. An id given by --dir-id is passed on as written.
    if (directories.recordCount() > 0) {
        if (options->dirId)
            request.directoryId = *options->dirId;
        else if (options->dirPath)
            directory = directoryByPath(directories, *options->dirPath);
        else
            directory = firstTopLevelDirectory(directories);
    }
    if (request.directoryId.empty()) {
        if (!directory) {
            std::cout << kNotFoundDirectory << "\n";
            return 2;
        }
        request.directoryId = std::to_string(*directory);
    }

    StderrPrompter prompter;
    rindle::feeds::AddFeedEnvironment env{catalogue, prompter, rindle::platform::systemClock(), {}};
    const rindle::feeds::AddFeedResult result = rindle::feeds::runAddFeedJob(request, env);
    std::cout << rindle::feeds::outcomeText(result.outcome) << "\n";
    // Ok and Exists return at once. Only NotLoaded falls through, reporting the job's reason if it
    // gave one, and exits with 1.
    switch (result.outcome) {
        case AddFeedOutcome::Ok:
            return 0;
        case AddFeedOutcome::Exists:
            return 3;
        case AddFeedOutcome::NotLoaded:
            break;
    }
    if (!result.reason.empty()) std::cerr << "Not loaded: " << result.reason << "\n";
    return 1;
}

// Namespace-scope object, constructed during static initialization with the command name, its help
// line and runAdd.
const rindlectl::CommandRegistration registration(
    "add",
    "add SOURCE [--name NAME | --use-title] [--dir PATH | --dir-id ID]   add a feed to the "
    "catalogue",
    runAdd);

}  // namespace
