#include "Benchmarks/Bench.h"
#include "Host/UI/KPFDesktop.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Each benchmark runs in a process of its own, so that its peak memory is its own: a process never gives its high
// mark back, and the allocator keeps what an earlier benchmark freed, so in one shared process every figure after the
// largest would inherit it. The driver lists the benchmarks that the filter picks and starts itself once for each.

namespace {

constexpr char kAloneVariable[] = "DORVA_BENCH_ALONE";
constexpr char kQuietVariable[] = "DORVA_BENCH_QUIET";

/// The forms of output that `--benchmark_format` and `--benchmark_out_format` name. The library's third, csv, cannot
/// be joined: each benchmark's table has columns of its own counters.
enum class Format { Console, Json, Unsupported };

Format formatNamed(const std::string& name)
{
    return name == "console" ? Format::Console : name == "json" ? Format::Json : Format::Unsupported;
}

std::unique_ptr<benchmark::BenchmarkReporter> newReporter(Format format, bool mayColour)
{
    if (format == Format::Json)
        return std::make_unique<benchmark::JSONReporter>();
    using Console = benchmark::ConsoleReporter;
    return std::make_unique<Console>(mayColour && isatty(STDOUT_FILENO) ? Console::OO_ColorTabular
                                                                        : Console::OO_Tabular);
}

/// Adds the process's peak resident memory to every result, as `peakMB`, and writes them in the form asked for.
/// After the first benchmark, the description of the machine is left to the first one's output.
class PeakMemoryReporter : public benchmark::BenchmarkReporter
{
public:
    PeakMemoryReporter(Format format, bool mayColour)
        : m_written(newReporter(format, mayColour)),
          m_isQuiet(format != Format::Json && qEnvironmentVariableIsSet(kQuietVariable))
    {
    }

    bool ReportContext(const Context& context) override
    {
        m_written->SetOutputStream(&GetOutputStream());
        m_written->SetErrorStream(&GetErrorStream());
        return m_isQuiet || m_written->ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::vector<Run> measured = runs;
        for (Run& run : measured)
            run.counters["peakMB"] = benchmark::Counter(double(usage.ru_maxrss) / 1024);
        m_written->ReportRuns(measured);
    }

    void Finalize() override { m_written->Finalize(); }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_written;
    bool m_isQuiet;
};

/// The value of a `--name=value` argument, or the fallback.
std::string option(const std::vector<std::string>& arguments, const std::string& name, const std::string& fallback = {})
{
    const std::string prefix = "--" + name + '=';
    std::string value = fallback;
    for (const std::string& argument : arguments) {
        if (argument.rfind(prefix, 0) == 0)
            value = argument.substr(prefix.size());
    }
    return value;
}

/// Joins what the benchmarks, each in its own process, wrote in one form into what one process would have written.
std::string joined(Format format, const std::vector<std::string>& pieces)
{
    if (pieces.empty())
        return {};
    if (format == Format::Json) {
        QJsonObject whole = QJsonDocument::fromJson(QByteArray::fromStdString(pieces.front())).object();
        QJsonArray benchmarks = whole.value("benchmarks").toArray();
        for (size_t i = 1; i < pieces.size(); ++i) {
            for (const QJsonValue& result :
                 QJsonDocument::fromJson(QByteArray::fromStdString(pieces[i])).object().value("benchmarks").toArray())
                benchmarks.append(result);
        }
        whole.insert("benchmarks", benchmarks);
        return QJsonDocument(whole).toJson().toStdString();
    }
    std::string text;
    for (const std::string& piece : pieces)
        text += piece;
    return text;
}

/// Runs this program again with the arguments, and waits. Gives what it printed when asked to, and its exit status.
int runSelf(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    int pipeEnds[2] = {-1, -1};
    if (output && pipe(pipeEnds) != 0)
        return 1;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        if (output) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    if (output) {
        close(pipeEnds[1]);
        char buffer[4096];
        ssize_t count = 0;
        while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            output->append(buffer, size_t(count));
        close(pipeEnds[0]);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

/// A pattern that matches the name alone, in the syntax of the benchmark library's filter.
std::string exactly(const QString& name)
{
    std::string pattern = "^";
    for (const char c : name.toStdString()) {
        if (std::string_view(".[]()*+?^$|{}\\").find(c) != std::string_view::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern + '$';
}

/// Lists the benchmarks that the arguments pick, then runs each alone. What they write, on the screen or into the file
/// that `--benchmark_out` names, is joined as if one process had written it.
int runEachAlone(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    std::string listing;
    std::vector<std::string> listArguments = arguments;
    listArguments.push_back("--benchmark_list_tests=true");
    if (runSelf(listArguments, &listing) != 0)
        return 1;

    const Format shown = formatNamed(option(arguments, "benchmark_format", "console"));
    const std::string outPath = option(arguments, "benchmark_out");
    const Format outFormat = formatNamed(option(arguments, "benchmark_out_format", "json"));
    if (shown == Format::Unsupported || outFormat == Format::Unsupported) {
        std::fputs("dorva-bench writes console or json only.\n", stderr);
        return 1;
    }
    const QTemporaryDir parts;
    if (!outPath.empty() && !parts.isValid())
        return 1;
    const auto isOwnedHere = [](const std::string& argument) {
        return argument.rfind("--benchmark_filter=", 0) == 0 || argument.rfind("--benchmark_out=", 0) == 0;
    };

    setenv(kAloneVariable, "1", 1);
    int status = 0;
    std::vector<std::string> shownParts;
    std::vector<std::string> outParts;
    for (const QString& name : QString::fromStdString(listing).split('\n', Qt::SkipEmptyParts)) {
        std::vector<std::string> runArguments;
        std::copy_if(arguments.begin(), arguments.end(), std::back_inserter(runArguments),
                     [&](const std::string& argument) { return !isOwnedHere(argument); });
        runArguments.push_back("--benchmark_filter=" + exactly(name.trimmed()));
        const QString outPart = parts.filePath(QString::number(outParts.size()));
        if (!outPath.empty())
            runArguments.push_back("--benchmark_out=" + outPart.toStdString());

        std::string shownPart;
        status = std::max(status, runSelf(runArguments, shown == Format::Console ? nullptr : &shownPart));
        shownParts.push_back(std::move(shownPart));
        if (!outPath.empty()) {
            QFile file(outPart);
            outParts.push_back(file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string());
        }
        setenv(kQuietVariable, "1", 1);
    }

    if (shown != Format::Console)
        std::fputs(joined(shown, shownParts).c_str(), stdout);
    if (!outPath.empty()) {
        QFile out(QString::fromStdString(outPath));
        const std::string text = joined(outFormat, outParts);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text.data(), qint64(text.size())) < 0)
            return 1;
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    const bool isListing = std::any_of(argv + 1, argv + argc, [](const char* argument) {
        return std::string(argument).rfind("--benchmark_list_tests", 0) == 0;
    });
    if (!isListing && !qEnvironmentVariableIsSet(kAloneVariable))
        return runEachAlone(argc, argv);

    // The benchmark library takes its own arguments out of the list.
    const std::vector<std::string> arguments(argv, argv + argc);
    benchmark::Initialize(&argc, argv);
    KPFBuildTree::useOffscreenPlatform();
    const QTemporaryDir settings;
    KPFBuildTree::useSettingsFolder(settings.path());
    QApplication application(argc, argv);
    applyHostStyle(application);
    PeakMemoryReporter shown(formatNamed(option(arguments, "benchmark_format", "console")), true);
    if (option(arguments, "benchmark_out").empty()) {
        benchmark::RunSpecifiedBenchmarks(&shown);
    } else {
        PeakMemoryReporter written(formatNamed(option(arguments, "benchmark_out_format", "json")), false);
        benchmark::RunSpecifiedBenchmarks(&shown, &written);
    }
}
