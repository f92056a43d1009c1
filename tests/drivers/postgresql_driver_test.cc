#include "drivers/postgresql/postgresql_driver.h"

#include <array>

#include <unistd.h>

#include "base/utf8.h"
#include "drivers/database_fixture.h"
#include "drivers/postgresql/address.h"
#include "drivers/unicode/case_folding.h"

namespace orlune {
namespace {

class Postgresql : public testing::DatabaseFixture {
 protected:
  Postgresql() : DatabaseFixture(testing::Engine::kPostgresql) {}

  /// How the second attempt fails: the first must not keep the place of a connection.
  std::string Refusal(const std::string& address) {
    PostgresqlDriver driver(regional_, {.MostConnections = 1, .PoolWait = std::chrono::milliseconds{0}});
    EXPECT_THROW(driver.Open(address), DatabaseError);
    try {
      driver.Open(address);
      return "";
    } catch (const DatabaseError& error) {
      return error.what();
    }
  }

  /// Terminates the connections of this test, as a restart of the server does.
  void EndConnections() {
    place_.RunNative(
        "SELECT count(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity WHERE application_name = '" +
        name_ + "'");
  }

  /// Identifies the connections of this test.
  const std::string name_ = "test" + std::to_string(getpid());
  const std::string address_ = place_.Path() + "&application_name=" + name_;
  PostgresqlDriver patient_{regional_};
};

TEST(PostgresqlAddress, NeverShowsAPassword) {
  const std::vector<std::pair<const char*, const char*>> cases{
      {"postgresql://ann:secret@host:5432/db", "postgresql://ann@host:5432/db"},
      {"postgres://ann:se/cr@e?t@host/db", "postgres://ann@host/db"},
      {"postgresql://ann:se?cret@host/db?sslmode=require", "postgresql://ann@host/db?sslmode=require"},
      {"postgresql://ann@a,b/db?target_session_attrs=read-write",
       "postgresql://ann@a,b/db?target_session_attrs=read-write"},
      {"postgresql:///db?user=ann&password=se&cret&sslmode=require",
       "postgresql:///db?user=ann&sslmode=require"},
      {"postgresql:///db?PassWord=secret&passwd=other", "postgresql:///db"},
      {"postgresql:///db?p%61ssword=secret", "postgresql:///db"},
      {"var/calendar.db?password=x", "var/calendar.db?password=x"},
      {"postgresql://", "postgresql://"},
  };
  for (const auto& [address, shown] : cases) EXPECT_EQ(WithoutPassword(address), shown);
  for (const char* misspelt :
       {"POSTGRESQL://ann:secret@host/db", "postgresql:ann:secret@host", "host=a password=b",
        "postgresql+psycopg://ann:secret@host/db", " postgresql://ann:secret@host/db"})
    EXPECT_TRUE(IsMalformedAddress(misspelt)) << misspelt;
  for (const char* plain : {"postgresql://ann:secret@host/db", "var/calendar.db", "/srv/a@b:c.db"})
    EXPECT_FALSE(IsMalformedAddress(plain)) << plain;
}

TEST_F(Postgresql, FoldsEveryCodePointAsSqliteDoes) {
  // Between letters, since case folding may depend on the position in a word.
  const std::string folded = place_.RunNative(
      "SELECT string_agg(orlune_fold('A' || chr(c)) || orlune_fold(chr(c) || 'B'), '' ORDER BY c) "
      "FROM generate_series(1, 196607) AS c WHERE c NOT BETWEEN 55296 AND 57343 AND c <> 64976");
  std::string expected;
  for (char32_t c = 1; c < 0x30000; ++c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFDD0) continue;
    std::string letter;
    AppendUtf8(letter, c);
    expected += unicode::FoldCase("A" + letter) + unicode::FoldCase(letter + "B");
  }
  EXPECT_TRUE(folded == expected);
}

TEST_F(Postgresql, RefusesDatabasesOfOtherPrograms) {
  const std::string server = address_.substr(0, address_.find('?'));
  const std::vector<std::pair<std::string, const char*>> cases{
      {"postgresql://ann:secret@127.0.0.1:1/db", "Connection refused"},
      {"postgresql://ann:secret@[broken", "malformed address"},
      {"postgresql://ann:secr@et@127.0.0.1/db", "%40"},
      {server + "_missing", "does not exist"},
      {server + "?options=-csearch_path%3Dnowhere", "not an Orlune database: table Calendars is missing"},
  };
  for (const auto& [address, expected] : cases) {
    const std::string refusal = Refusal(address);
    EXPECT_NE(refusal.find(expected), std::string::npos) << refusal;
    EXPECT_EQ(refusal.find("secret"), std::string::npos) << refusal;
  }
}

TEST_F(Postgresql, LimitsItsConnections) {
  const PostgresqlOptions options{.MostConnections = 2, .PoolWait = std::chrono::milliseconds{20}};
  PostgresqlDriver driver(regional_, options);
  const auto first = driver.Open(address_);
  auto second = driver.Open(address_);
  try {
    driver.Open(address_);
    ADD_FAILURE();
  } catch (const DatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("all 2 connections are in use"), std::string::npos);
  }
  second.reset();
  EXPECT_EQ(Names(*driver.Open(address_)), Texts{});
}

TEST_F(Postgresql, ReconnectsWhenTheServerClosedItsConnections) {
  { const std::array open{patient_.Open(address_), patient_.Open(address_)}; }
  auto inUse = patient_.Open(address_);
  AddCalendar(*inUse, "ann");
  EndConnections();
  EXPECT_THROW(Names(*inUse), DatabaseError);
  EXPECT_THROW(AddCalendar(*inUse, "bob"), DatabaseError);
  inUse->Rollback();
  inUse.reset();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Names(*patient_.Open(address_)), Texts{"ann"});
}

TEST_F(Postgresql, RollsBackATransactionWhenItsConnectionIsLost) {
  const auto connection = patient_.Open(address_);
  connection->Begin();
  AddCalendar(*connection, "ann");
  EXPECT_EQ(Names(*connection), Texts{"ann"});
  EndConnections();
  EXPECT_THROW(connection->Commit(), DatabaseError);
  EXPECT_EQ(Names(*patient_.Open(address_)), Texts{});
}

TEST_F(Postgresql, ReportsAFailureInATransactionAtItsEnd) {
  const auto connection = Open();
  connection->Begin();
  AddCalendar(*connection, "ann");
  connection->Execute(Statement("INSERT INTO Calendars (CalendarID, Name) VALUES (7, 'bob')"));
  connection->Execute(Statement("INSERT INTO Calendars (CalendarID, Name) VALUES (7, 'cleo')"));
  EXPECT_THROW(connection->Commit(), DatabaseError);
  EXPECT_EQ(Names(*connection), Texts{});
}

TEST_F(Postgresql, NoticesSchemaChangesByOtherNodes) {
  PostgresqlDriver otherNode(regional_);
  { const auto known = patient_.Open(address_); }
  EXPECT_TRUE(
      otherNode.Open(address_)->TryExecute(Statement("ALTER TABLE Calendars ADD COLUMN Weekend TEXT (50)")));
  const auto connection = patient_.Open(address_);
  EXPECT_FALSE(connection->TryExecute(Statement("ALTER TABLE Calendars ADD COLUMN Weekend TEXT (50)")));
  EXPECT_EQ(Column(*connection, Statement("SELECT Weekend FROM Calendars"), "Weekend"), Texts{});
}

TEST_F(Postgresql, RecoversFromSchemaChangesByOtherPrograms) {
  const Statement query("SELECT FriendlyName FROM Calendars");
  EXPECT_EQ(Column(*patient_.Open(address_), query, "FriendlyName"), Texts{});
  place_.RunNative("ALTER TABLE \"Calendars\" DROP COLUMN \"FriendlyName\"");
  EXPECT_THROW(patient_.Open(address_)->Query(query), DatabaseError);
  EXPECT_TRUE(
      patient_.Open(address_)->TryExecute(Statement("ALTER TABLE Calendars ADD COLUMN FriendlyName MEMO")));
  EXPECT_EQ(Column(*patient_.Open(address_), query, "FriendlyName"), Texts{});
}

TEST_F(Postgresql, ReturnsPrefetchedRowsUntilTheNextWrite) {
  const Statement names("SELECT Name FROM Calendars");
  const Statement broken("SELECT Name FROM Calendars WHERE CalendarID IN ({})", "9223372036854775807");
  const auto connection = Open();
  AddCalendar(*connection, "ann");
  connection->Prefetch(names);
  connection->Prefetch(Statement("SELECT Nothing FROM Calendars"));
  connection->Prefetch(broken);
  AddCalendar(*Open(), "bob");
  EXPECT_EQ(Names(*connection), (Texts{"ann", "bob"}));
  connection->Prefetch(names);
  AddCalendar(*connection, "cleo");
  EXPECT_EQ(Names(*connection), (Texts{"ann", "bob", "cleo"}));
  connection->Begin();
  connection->Prefetch(names);
  AddCalendar(*connection, "dora");
  EXPECT_EQ(Names(*connection).size(), 4U);
}

TEST_F(Postgresql, TellsTheServerHowLongAStatementMayTake) {
  place_.RunNative(
      "ALTER TABLE \"Calendars\" ALTER \"FriendlyName\" "
      "SET DEFAULT current_setting('statement_timeout') || ' ' || current_setting('lock_timeout')");
  const PostgresqlOptions options{.StatementTimeout = std::chrono::milliseconds{54'321},
                                  .LockTimeout = std::chrono::milliseconds{4321}};
  const std::vector<std::pair<std::string, const char*>> cases{
      {place_.Path(), "54321ms 4321ms"},
      {place_.Path() + "%20-cstatement_timeout%3D65432%20-clock_timeout%3D5432", "65432ms 5432ms"},
  };
  for (const auto& [address, limits] : cases) {
    const auto connection = PostgresqlDriver(regional_, options).Open(address);
    connection->Execute(Statement("INSERT INTO Calendars (Name) VALUES ('ann')"));
    EXPECT_EQ(Column(*connection, Statement("SELECT FriendlyName FROM Calendars"), "FriendlyName"),
              Texts{limits});
    connection->Execute(Statement("DELETE FROM Calendars"));
  }
}

}  // namespace
}  // namespace orlune
