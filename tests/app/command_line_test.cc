#include <array>
#include <csignal>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "drivers/engines/database_engines.h"
#include "drivers/regional.h"
#include "support/http_client.h"
#include "support/temporary_folder.h"
#include "support/write_file.h"

namespace orlune::testing {
namespace {

namespace fs = std::filesystem;

/// The program as a process of its own; ended with the object.
class Program {
 public:
  explicit Program(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), ORLUNE_PROGRAM);
    std::array<int, 2> ends;
    if (pipe2(ends.data(), O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    process_ = fork();
    if (process_ == 0) Become(arguments, ends[1]);
    close(ends[1]);
    output_ = ends[0];
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() {
    if (!exitCode_) {
      kill(process_, SIGKILL);
      ExitCode();
    }
    close(output_);
  }

  void Signal(int signal) const { kill(process_, signal); }
  /// What it writes to standard output and error up to the end of a line; "" at the end.
  std::string ReadLine() const {
    std::string line;
    for (char c = 0; c != '\n' && read(output_, &c, 1) == 1;) line += c;
    return line;
  }
  std::string ReadAll() const {
    std::string all;
    for (std::string line = ReadLine(); !line.empty(); line = ReadLine()) all += line;
    return all;
  }
  int ExitCode() {
    int status = 0;
    if (!exitCode_ && waitpid(process_, &status, 0) == process_)
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return *exitCode_;
  }

 private:
  [[noreturn]] static void Become(const std::vector<std::string>& arguments, int output) {
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    execv(pointers[0], pointers.data());
    _exit(127);
  }

  pid_t process_;
  int output_;
  std::optional<int> exitCode_;
};

class CommandLine : public ::testing::Test {
 protected:
  CommandLine() {
    fs::create_directory(folder_.Path() / "site");
    WriteFile(
        configuration_,
        "[[page]]\npath = \"/a.asp\"\nDBPath = \"a.db\"\nDemoMode = true\nHeadData = \"<!--mark-->\"\n");
  }
  std::vector<std::string> Serve(const std::vector<std::string>& more) const {
    std::vector<std::string> arguments{"serve", "--config", configuration_.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  }

  TemporaryFolder folder_;
  fs::path configuration_ = folder_.Path() / "orlune.toml";
};

// Reads past the log up to the line that tells the address.
std::string AddressOf(const Program& program) {
  constexpr std::string_view kBefore = "listening on http://";
  for (std::string line = program.ReadLine(); !line.empty(); line = program.ReadLine()) {
    if (line.starts_with(kBefore))
      return line.substr(kBefore.size(), line.find('/', kBefore.size()) - kBefore.size());
  }
  throw std::runtime_error("the program does not listen");
}

HttpAnswer LogIn(const std::string& address) {
  return Fetch(address, "POST /a.asp?p=l", "Content-Type: application/x-www-form-urlencoded\r\n",
               "Name=ADMIN&Passwd=secret");
}

// The header with which a browser sends the answer's cookie back.
std::string CookieOf(const HttpAnswer& answer) {
  const std::string cookie = answer.Header("Set-Cookie");
  return "Cookie: " + cookie.substr(0, cookie.find(';')) + "\r\n";
}

TEST_F(CommandLine, TellsSuccessFailureAndMisuseApart) {
  const std::string database = WriteFile(folder_.Path() / "there.db", "x").string();
  const std::string nowhere = (folder_.Path() / "nowhere.db").string();
  const std::string broken = WriteFile(folder_.Path() / "broken.toml", "[server]\nport = 1\n").string();
  const struct {
    std::vector<std::string> Arguments;
    int ExitCode;
    std::string Output;
  } cases[] = {
      {{"--version"}, 0, "orlune 1.0.0\n"},
      {{"--help"}, 0, "serve"},
      {{"serve", "--help"}, 0, "NoOLORLink"},
      {{}, 2, "ubcommand"},
      {{"dance"}, 2, "ubcommand"},
      {{"serve"}, 2, "--config"},
      {{"serve", "--config", broken}, 2, "line 2: port: unknown key"},
      {Serve({"--listen", "nowhere:1"}), 2, "cannot listen at \"nowhere:1\""},
      {Serve({"--now", "2004-02-30T10:30:00"}), 2, "expected a time such as"},
      {Serve({"--now", "2004-03-15"}), 2, "expected a time such as"},
      {{"init"}, 2, "database"},
      {{"init", database}, 1, "there.db: the file exists"},
      {{"copy", "a.db"}, 2, "to is required"},
      {{"copy", nowhere, database}, 1, "cannot open " + nowhere},
      {{"copy", "postgresql://u:hidden@127.0.0.1:1/d?password=hidden", database}, 1, "orlune: "},
      {{"check"}, 2, "[database,--config]"},
      {{"check", nowhere}, 1, "cannot open " + nowhere},
      {{"check", "--config", configuration_.string()},
       1,
       "cannot open " + (folder_.Path() / "a.db").string()},
      {{"check", database}, 1, "there.db needs attention"},
  };
  for (const auto& c : cases) {
    Program program(c.Arguments);
    const std::string output = program.ReadAll();
    EXPECT_NE(output.find(c.Output), std::string::npos) << output;
    EXPECT_EQ(output.find("hidden"), std::string::npos) << output;
    EXPECT_EQ(program.ExitCode(), c.ExitCode) << output;
  }
}

TEST_F(CommandLine, ServesADatabaseUntilItIsAskedToStop) {
  const std::string database = (folder_.Path() / "made.db").string();
  Program init({"init", database, "--admin-password", "secret"});
  EXPECT_EQ(init.ExitCode(), 0) << init.ReadAll();
  for (const int signal : {SIGTERM, SIGINT}) {
    Program server(
        Serve({"--listen", "127.0.0.1:0", "--database", database, "--now", "2004-03-15T10:30:00"}));
    const std::string address = AddressOf(server);
    EXPECT_EQ(Fetch(address, "GET /healthz").Body, "ok");
    const std::string form = Fetch(address, "GET /a.asp").Body;
    for (const char* text : {"CALENDAR LOGIN", "password: demo1", "<!--mark-->"})
      EXPECT_NE(form.find(text), std::string::npos) << text;
    const HttpAnswer login = LogIn(address);
    EXPECT_EQ(login.Header("Location"), "/a.asp?p=c");
    EXPECT_NE(Fetch(address, "GET /a.asp?p=c&dm=month", CookieOf(login)).Body.find("2004"),
              std::string::npos);
    Program second(Serve({"--listen", address}));
    EXPECT_NE(second.ReadAll().find("the port is in use"), std::string::npos);
    EXPECT_EQ(second.ExitCode(), 1);
    server.Signal(signal);
    EXPECT_EQ(server.ExitCode(), 0);
    EXPECT_NE(server.ReadAll().find("stopped"), std::string::npos);
  }
}

bool IsLoggedIn(const std::string& address, const std::string& cookie) {
  const std::string page = Fetch(address, "GET /a.asp?p=c", cookie).Body;
  EXPECT_NE(page.find("</HTML>"), std::string::npos) << page;
  return page.find("CALENDAR LOGIN") == std::string::npos;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), {}};
}

TEST_F(CommandLine, KeepsLoginsInTheDatabaseOfSeveralServers) {
  WriteFile(configuration_,
            "[server]\nlisten = \"127.0.0.1:0\"\nsession_store = \"database\"\n"
            "[[page]]\npath = \"/a.asp\"\nDBPath = \"a.db\"\n");
  const fs::path database = folder_.Path() / "a.db";
  Program init({"init", database.string(), "--admin-password", "secret"});
  EXPECT_EQ(init.ExitCode(), 0) << init.ReadAll();

  auto first = std::make_unique<Program>(Serve({}));
  const Program second(Serve({}));
  const std::string secondAddress = AddressOf(second);
  const std::string cookie = CookieOf(LogIn(AddressOf(*first)));
  EXPECT_TRUE(IsLoggedIn(secondAddress, cookie));
  EXPECT_FALSE(IsLoggedIn(secondAddress, ""));
  const std::string identifier = cookie.substr(cookie.find('=') + 1, 32);
  for (const char* ending : {"", "-wal"})
    EXPECT_EQ(ReadFile(database.string() + ending).find(identifier), std::string::npos);

  first->Signal(SIGKILL);
  first = std::make_unique<Program>(Serve({}));
  const std::string firstAddress = AddressOf(*first);
  EXPECT_TRUE(IsLoggedIn(firstAddress, cookie));

  fs::rename(database, folder_.Path() / "away.db");
  const HttpAnswer away = Fetch(firstAddress, "GET /a.asp?p=c", cookie);
  EXPECT_EQ(away.Body, "Could not open database a.db.");
  EXPECT_EQ(away.Header("Set-Cookie"), "");
  fs::rename(folder_.Path() / "away.db", database);
  EXPECT_TRUE(IsLoggedIn(firstAddress, cookie));

  Fetch(secondAddress, "GET /a.asp?p=l", cookie);
  EXPECT_FALSE(IsLoggedIn(firstAddress, cookie));
  first->Signal(SIGTERM);
  EXPECT_EQ(first->ExitCode(), 0);
}

TEST_F(CommandLine, ServesWithoutADatabase) {
  Program server(Serve({"--listen", "127.0.0.1:0"}));
  const std::string address = AddressOf(server);
  EXPECT_EQ(Fetch(address, "GET /healthz").Status, 503);
  const HttpAnswer page = Fetch(address, "GET /a.asp");
  EXPECT_EQ(page.Status, 503);
  EXPECT_EQ(page.Body, "Could not open database a.db.");
  server.Signal(SIGTERM);
  EXPECT_EQ(server.ExitCode(), 0);
}

TEST_F(CommandLine, AnswersOthersWhileItIsTakenOut) {
  const std::string database = (folder_.Path() / "a.db").string();
  Program init({"init", database, "--admin-password", "secret"});
  EXPECT_EQ(init.ExitCode(), 0) << init.ReadAll();
  WriteFile(configuration_,
            "[server]\ndrain_seconds = 3600\n[[page]]\npath = \"/a.asp\"\nDBPath = \"a.db\"\n");
  Program server(Serve({"--listen", "127.0.0.1:0"}));
  const std::string address = AddressOf(server);
  EXPECT_EQ(Fetch(address, "GET /healthz").Status, 200);
  server.Signal(SIGTERM);
  while (server.ReadLine().find("stopping") == std::string::npos) continue;
  EXPECT_EQ(Fetch(address, "GET /healthz").Status, 503);
  EXPECT_EQ(Fetch(address, "GET /a.asp").Status, 200);
  server.Signal(SIGTERM);
  EXPECT_EQ(server.ExitCode(), 0);
}

std::int64_t EventsIn(const std::string& database) {
  const RegionalSettings regional = AmericanSettings();
  DatabaseEngines engines(regional);
  return engines.Named(DatabaseAddress::Parse(database))
      .Engine.OpenToRead(DatabaseAddress::Parse(database))
      ->RowCount("Events");
}

void AddEvents(const std::string& database, std::int64_t first, std::int64_t count) {
  const RegionalSettings regional = AmericanSettings();
  DatabaseEngines engines(regional);
  std::vector<StoredRow> rows;
  for (std::int64_t i = first; i < first + count; ++i) rows.push_back({i, "event " + std::to_string(i)});
  engines.Named(DatabaseAddress::Parse(database))
      .Engine.OpenToFill(DatabaseAddress::Parse(database))
      ->Insert(
          {"Events", {{"EventID", dialect::ColumnType::kCounter}, {"EventName", dialect::ColumnType::kText}}},
          rows);
}

TEST_F(CommandLine, GoesOnWithACopyThatWasKilled) {
  constexpr std::int64_t kEvents = 60'000;
  const std::string from = (folder_.Path() / "from.db").string();
  const std::string to = (folder_.Path() / "to.db").string();
  EXPECT_EQ(Program({"init", from}).ExitCode(), 0);
  AddEvents(from, 1, kEvents);
  std::int64_t copied = 0;
  {
    const Program copy({"copy", from, to});
    while (!fs::exists(to)) std::this_thread::yield();
    while (copied == 0) copied = EventsIn(to);
    copy.Signal(SIGKILL);
  }
  copied = EventsIn(to);
  ASSERT_GT(copied, 0);
  ASSERT_LT(copied, kEvents);
  Program unfinished({"check", to});
  EXPECT_NE(unfinished.ReadAll().find("Incomplete copy"), std::string::npos);
  EXPECT_EQ(unfinished.ExitCode(), 1);

  Program again({"copy", from, to});
  const std::string output = again.ReadAll();
  EXPECT_EQ(again.ExitCode(), 0) << output;
  EXPECT_NE(output.find("going on with the copy"), std::string::npos) << output;
  EXPECT_EQ(EventsIn(to), kEvents);
}

}  // namespace
}  // namespace orlune::testing
