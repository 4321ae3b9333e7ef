/*
 * Starts a program with its output and errors going to files in memory and its input coming from a
 * socket. The captures can be read at any time and as often as needed, and a program that prints a
 * lot never blocks on a full pipe. Waiting methods poll the captures and the process state until a
 * limit passes. `ReadLine` and `ReadLineWith` share a read position, while `Output` and `Errors`
 * return everything from the start.
 */
#include "support/Process.h"

#include <array>
#include <fstream>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>

namespace duelgate::test {
namespace {

// The shell's convention: a process ended by SIGKILL, which is 9, gives 137.
constexpr int kSignalExitBase = 128;

Descriptor NewCapture() {
    Descriptor capture(memfd_create("capture", MFD_CLOEXEC));
    fcntl(capture.Number(), F_SETFL, O_APPEND);
    return capture;
}

// pread leaves the file offset alone, which matters because the child's descriptor shares it.
std::string ReadCapture(const Descriptor& capture, size_t offset = 0) {
    std::string bytes;
    std::array<char, 16 * 1024> block;
    for (ssize_t count; (count = pread(capture.Number(), block.data(), block.size(), offset + bytes.size())) > 0;) {
        bytes.append(block.data(), count);
    }
    return bytes;
}

/// Sockets, since writing to a pipe whose reader is gone would raise a signal.
std::pair<Descriptor, Descriptor> NewChannel() {
    int ends[2] = {-1, -1};
    socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
    return {Descriptor(ends[0]), Descriptor(ends[1])};
}

// An addition replaces an inherited variable of the same name.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& additions) {
    std::vector<std::string> variables;
    for (const auto& [name, value] : additions) variables.push_back(name + "=" + value);
    for (char** inherited = environ; *inherited; ++inherited) {
        const std::string variable = *inherited;
        if (!additions.contains(variable.substr(0, variable.find('=')))) variables.push_back(variable);
    }
    return variables;
}

// The pointers lead into `texts`, which must outlive them and stay unchanged.
std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

Process::Process(const std::filesystem::path& program, std::vector<std::string> arguments, const Options& options)
    : output(NewCapture()), errors(NewCapture()) {
    // Nothing may be allocated between fork and exec.
    arguments.insert(arguments.begin(), program.string());
    std::vector<std::string> variables = EnvironmentWith(options.environment);
    const std::vector<char*> argv = NullTerminated(arguments);
    const std::vector<char*> envp = NullTerminated(variables);
    auto [ourInput, childInput] = NewChannel();
    auto [ourReport, childReport] = NewChannel();
    const pid_t parent = getpid();

    id = fork();
    if (id < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (id == 0) {
        // A process group of its own lets `Kill` reach the program's descendants as well.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent ended before prctl took effect, no signal would come, so the child checks
        // that it still has the same parent.
        if (getppid() != parent) _exit(1);
        // The copies that dup2 makes stay open across exec, while the close-on-exec originals
        // vanish.
        dup2(childInput.Number(), STDIN_FILENO);
        dup2(output.Number(), STDOUT_FILENO);
        dup2(errors.Number(), STDERR_FILENO);
        if (options.workingFolder.empty() || chdir(options.workingFolder.c_str()) == 0) {
            execvpe(argv[0], argv.data(), envp.data());
        }
        // Reached only if the folder could not be entered or exec failed.
        const int error = errno;
        send(childReport.Number(), &error, sizeof error, MSG_NOSIGNAL);
        _exit(1);
    }

    // A successful exec closes the report channel without a word.
    childReport = {};
    int error = 0;
    // Zero bytes mean that exec succeeded. That end of file can come only because the parent's
    // copy of the child's end was closed first.
    if (TEMP_FAILURE_RETRY(read(ourReport.Number(), &error, sizeof error)) > 0) {
        // The destructor does not run when the constructor throws, so the child is reaped here.
        waitpid(id, nullptr, 0);
        throw std::system_error(error, std::generic_category(), "Cannot start " + program.string());
    }
    input = std::move(ourInput);
}

Process::~Process() {
    Kill();
    TEMP_FAILURE_RETRY(waitpid(id, nullptr, 0));
}

bool Process::Write(std::string_view bytes, Limit limit) {
    // Each attempt sends what the socket accepts and drops it from `bytes`. A full socket means
    // trying again; any other error but an interruption ends the wait with bytes left over, which
    // makes the result false.
    const auto isSentOrRefused = [&] {
        const ssize_t count = send(input.Number(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count < 0) return errno != EAGAIN && errno != EINTR;
        bytes.remove_prefix(count);
        return bytes.empty();
    };
    return WaitFor(isSentOrRefused, limit) && bytes.empty();
}

bool Process::WriteLine(std::string_view line, Limit limit) {
    return Write(std::string(line) + '\n', limit);
}

void Process::CloseInput() {
    // The child reads end of input once it has taken what was already sent.
    input = {};
}

std::optional<std::string> Process::ReadLine(Limit limit) {
    // An empty text is found in every line, so this takes the next one.
    return ReadLineWith("", limit);
}

// Lines passed over in the search are consumed too, and later calls do not see them.
std::optional<std::string> Process::ReadLineWith(std::string_view text, Limit limit) {
    std::optional<std::string> found;
    const auto isFoundOrOver = [&] {
        // Checked before the output is read: in the other order, a last line printed in between
        // would be missed.
        const bool hasEnded = !IsRunning();
        const std::string unread = ReadCapture(output, readOffset);
        for (std::string_view rest = unread; !found && !rest.empty();) {
            const std::string_view line = rest.substr(0, rest.find('\n'));
            const bool isWhole = line.size() < rest.size();
            // From "ab\ncd" the first line takes three bytes with its line break; "cd" waits until
            // its break arrives or the process has ended.
            if (!isWhole && !hasEnded) break;
            if (line.find(text) != std::string_view::npos) found = line;
            rest.remove_prefix(line.size() + isWhole);
            readOffset += line.size() + isWhole;
        }
        return found || hasEnded;
    };
    return WaitFor(isFoundOrOver, limit) ? found : std::nullopt;
}

std::string Process::Output() const {
    return ReadCapture(output);
}

std::string Process::Errors() const {
    return ReadCapture(errors);
}

bool Process::WaitForError(std::string_view text, Limit limit) const {
    const auto isPrinted = [&] { return Errors().find(text) != std::string::npos; };
    // Looks once more after the wait, since the text may have been printed just before the process
    // ended.
    return WaitFor([&] { return isPrinted() || !IsRunning(); }, limit) && isPrinted();
}

std::optional<int> Process::Wait(Limit limit) const {
    return WaitFor([&] { return !IsRunning(); }, limit) ? ExitCode() : std::nullopt;
}

void Process::Signal(int signal) const {
    kill(id, signal);
}

void Process::Kill() const {
    // A negative id addresses the whole group; the second call reaches the process even if it has
    // left that group.
    kill(-id, SIGKILL);
    kill(id, SIGKILL);
    Wait();
}

// Only the destructor reaps the process, so its id cannot pass to a stranger whom we would then signal.
std::optional<int> Process::ExitCode() const {
    // Zeroed because waitid with WNOHANG also returns 0 while the process runs, and `si_pid` then
    // tells the cases apart. WNOWAIT leaves an ended process to be reaped later, so this can be
    // asked repeatedly.
    siginfo_t state{};
    if (waitid(P_PID, id, &state, WEXITED | WNOHANG | WNOWAIT) != 0 || state.si_pid == 0) return std::nullopt;
    return state.si_code == CLD_EXITED ? state.si_status : kSignalExitBase + state.si_status;
}

std::vector<int> RunningChildren(const Process& parent, std::string_view programName) {
    std::vector<int> found;
    // The stat file puts the name in parentheses, as in "(sleep)". The kernel keeps at most 15
    // characters of it, and a name with a blank would not parse as one word here.
    const std::string wanted = "(" + std::string(programName) + ")";
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state;
        int parentId = 0;
        // Skips entries that are not processes, and processes that ended during the walk.
        if (!(stat >> pid >> name >> state >> parentId)) continue;
        // A child that has ended but is not yet reaped no longer runs.
        if (parentId == parent.Id() && name == wanted && state != "Z") found.push_back(std::stoi(pid));
    }
    return found;
}

int StatusKilobytes(int processId, std::string_view key) {
    std::ifstream status("/proc/" + std::to_string(processId) + "/status");
    for (std::string line; std::getline(status, line);) {
        // With the key "VmRSS:", a line "VmRSS:  5120 kB" gives 5120, as atoi skips the blanks and
        // stops at the unit. A missing key or process gives 0.
        if (line.starts_with(key)) return std::atoi(line.c_str() + key.size());
    }
    return 0;
}

}  // namespace duelgate::test
