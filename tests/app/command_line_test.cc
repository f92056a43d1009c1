#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/http_client.h"
#include "support/program.h"
#include "support/temporary_folder.h"
#include "support/write_file.h"

namespace orlune::testing {
namespace {

namespace fs = std::filesystem;

class CommandLine : public ::testing::Test {
 protected:
  CommandLine() {
    fs::create_directory(folder_.Path() / "site");
    Configure("DemoMode = true\nHeadData = \"<!--mark-->\"\n");
  }
  void Configure(std::string_view pageKeys, std::string_view serverKeys = "") const {
    WriteFile(configuration_, "[server]\nlisten = \"127.0.0.1:0\"\n" + std::string(serverKeys) +
                                  "[[page]]\npath = \"/a.asp\"\nDBPath = \"a.db\"\n" + std::string(pageKeys));
  }
  void InitDatabase() const {
    Program init({"init", database_, "--admin-password", "secret"});
    EXPECT_EQ(init.ExitCode(), 0) << init.ReadAll();
  }
  std::vector<std::string> Serve(const std::vector<std::string>& more = {}) const {
    std::vector<std::string> arguments{"serve", "--config", configuration_.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  }

  TemporaryFolder folder_;
  fs::path configuration_ = folder_.Path() / "orlune.toml";
  std::string database_ = (folder_.Path() / "a.db").string();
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
  return Post(address, "/a.asp?p=l", "Name=ADMIN&Passwd=secret");
}

TEST_F(CommandLine, TellsSuccessFailureAndMisuseApart) {
  const std::string database = WriteFile(folder_.Path() / "there.db", "x").string();
  const std::string nowhere = (folder_.Path() / "nowhere.db").string();
  const std::string whole = (folder_.Path() / "whole.db").string();
  const std::string both = WriteFile(folder_.Path() / "both.toml",
                                     "[[page]]\npath = \"/a.asp\"\nDBPath = \"there.db\"\n"
                                     "[[page]]\npath = \"/b.asp\"\nDBPath = \"whole.db\"\n")
                               .string();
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
      {{"init", whole, "--admin-password", "secret"}, 0, "made " + whole},
      {{"check", whole}, 0, "whole.db is sound"},
      {{"check", "--config", both}, 1, "whole.db is sound"},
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
  InitDatabase();
  for (const int signal : {SIGTERM, SIGINT}) {
    Program server(Serve({"--database", database_, "--now", "2004-03-15T10:30:00"}));
    const std::string address = AddressOf(server);
    EXPECT_EQ(Fetch(address, "GET /healthz").Body, "ok");
    const std::string form = Fetch(address, "GET /a.asp").Body;
    for (const char* text : {"CALENDAR LOGIN", "password: demo1", "<!--mark-->"})
      EXPECT_NE(form.find(text), std::string::npos) << text;
    const HttpAnswer login = LogIn(address);
    EXPECT_EQ(login.Header("Location"), "/a.asp?p=c");
    const std::string month = Fetch(address, "GET /a.asp?p=c&dm=month", login.CookieLine()).Body;
    EXPECT_NE(month.find("2004"), std::string::npos);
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

TEST_F(CommandLine, KeepsLoginsInTheDatabaseOfSeveralServers) {
  Configure("", "session_store = \"database\"\n");
  InitDatabase();
  auto first = std::make_unique<Program>(Serve());
  const Program second(Serve());
  const std::string secondAddress = AddressOf(second);
  const std::string cookie = LogIn(AddressOf(*first)).CookieLine();
  EXPECT_TRUE(IsLoggedIn(secondAddress, cookie));

  first->Signal(SIGKILL);
  first = std::make_unique<Program>(Serve());
  const std::string firstAddress = AddressOf(*first);
  EXPECT_TRUE(IsLoggedIn(firstAddress, cookie));

  fs::rename(database_, folder_.Path() / "away.db");
  HttpAnswer away;
  do {
    away = Fetch(firstAddress, "GET /a.asp?p=c", cookie);
  } while (away.Status == 200);
  EXPECT_EQ(away.Body, "Could not open database a.db.");
  EXPECT_EQ(away.Header("Set-Cookie"), "");
  fs::rename(folder_.Path() / "away.db", database_);
  EXPECT_TRUE(IsLoggedIn(firstAddress, cookie));

  Fetch(secondAddress, "GET /a.asp?p=l", cookie);
  EXPECT_FALSE(IsLoggedIn(firstAddress, cookie));
  first->Signal(SIGTERM);
  EXPECT_EQ(first->ExitCode(), 0);
}

TEST_F(CommandLine, ServesWithoutADatabase) {
  Program server(Serve());
  const std::string address = AddressOf(server);
  EXPECT_EQ(Fetch(address, "GET /healthz").Status, 503);
  const HttpAnswer page = Fetch(address, "GET /a.asp");
  EXPECT_EQ(page.Status, 503);
  EXPECT_EQ(page.Body, "Could not open database a.db.");
}

TEST_F(CommandLine, AnswersOthersWhileItDrains) {
  InitDatabase();
  Configure("", "drain_seconds = 3600\n");
  Program server(Serve());
  const std::string address = AddressOf(server);
  EXPECT_EQ(Fetch(address, "GET /healthz").Status, 200);
  server.Signal(SIGTERM);
  while (server.ReadLine().find("stopping") == std::string::npos) continue;
  EXPECT_EQ(Fetch(address, "GET /healthz").Status, 503);
  EXPECT_EQ(Fetch(address, "GET /a.asp").Status, 200);
  server.Signal(SIGTERM);
  EXPECT_EQ(server.ExitCode(), 0);
}

}  // namespace
}  // namespace orlune::testing
