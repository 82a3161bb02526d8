// SPDX-License-Identifier: MIT
#include "DemoErrors.h"
#include "DemoOptions.h"

#include <gtest/gtest.h>

namespace demo {

namespace {

fw::String UsageError(const std::vector<fw::String>& aArguments) {
    try {
        ParseOptions(aArguments);
    } catch (const EUsageError& e) {
        return e.Message();
    }
    return "(accepted)";
}

} // namespace

TEST(DemoOptions, ReadsDatabaseTableAndTour) {
    TDemoOptions options = ParseOptions({});
    EXPECT_EQ(options.Database, dkSample);

    options = ParseOptions(
        {"--db", "sqlite:/data/books.db", "--table", "Книги", "--package", "/opt/QuirePack.so"});
    EXPECT_EQ(options.Database, dkSQLite);
    EXPECT_EQ(options.SqlitePath, "/data/books.db");
    EXPECT_EQ(options.Table, "Книги");
    EXPECT_EQ(options.PackageFile, "/opt/QuirePack.so");

    options = ParseOptions({"--tour", "pictures", "--help"});
    EXPECT_EQ(options.TourFolder, "pictures");
    EXPECT_TRUE(options.Help);
    EXPECT_FALSE(options.Version);
    EXPECT_TRUE(ParseOptions({"--version"}).Version);
}

TEST(DemoOptions, PostgresUrlsGiveUserPasswordHostPortAndDatabase) {
    TPostgresAddress address = ParsePostgresUrl("postgresql://anna@db.local:6543/library");
    EXPECT_EQ(address.User, "anna");
    EXPECT_EQ(address.Password, "");
    EXPECT_EQ(address.Host, "db.local");
    EXPECT_EQ(address.Port, 6543);
    EXPECT_EQ(address.Database, "library");

    // A password may hold '@' and ':'; the port defaults to PostgreSQL's own.
    address = ParsePostgresUrl("postgresql://anna:p@ss:w@127.0.0.1/library");
    EXPECT_EQ(address.User, "anna");
    EXPECT_EQ(address.Password, "p@ss:w");
    EXPECT_EQ(address.Host, "127.0.0.1");
    EXPECT_EQ(address.Port, 5432);
}

TEST(DemoOptions, BothPostgresSchemesAreTakenAndPasswordsNeverShown) {
    const TDemoOptions options = ParseOptions({"--db", "postgres://anna:pw@db.local/library"});
    EXPECT_EQ(options.Database, dkPostgreSQL);
    EXPECT_EQ(options.Postgres.Password, "pw");
    EXPECT_EQ(options.Postgres.Database, "library");
    const fw::String message = UsageError({"--db", "postgres://anna:s3cret@db.local:x/library"});
    EXPECT_EQ(message.find("s3cret"), fw::String::npos) << message;
    EXPECT_NE(message.find("postgres://anna:***@db.local:x/library"), fw::String::npos) << message;
}

TEST(DemoOptions, WrongArgumentsAreNamed) {
    EXPECT_EQ(UsageError({"--colour"}), "unknown argument \"--colour\" (see --help)");
    EXPECT_EQ(UsageError({"--table"}), "--table needs a value");
    EXPECT_EQ(UsageError({"--db", ""}), "--db needs a value");
    EXPECT_EQ(UsageError({"--db", "mysql://x"}),
              "--db \"mysql://x\": give sqlite:PATH or postgresql://USER@HOST:PORT/DB");
    EXPECT_EQ(UsageError({"--db", "sqlite:"}), "--db \"sqlite:\": the file path is missing");
    const fw::String expected = " (expected postgresql://USER[:PASSWORD]@HOST[:PORT]/DB)";
    EXPECT_EQ(UsageError({"--db", "postgresql://host/db"}),
              "--db \"postgresql://host/db\": the user is missing" + expected);
    EXPECT_EQ(UsageError({"--db", "postgresql://u@host"}),
              "--db \"postgresql://u@host\": the database name is missing" + expected);
    EXPECT_EQ(UsageError({"--db", "postgresql://u@:5432/db"}),
              "--db \"postgresql://u@:5432/db\": the host is missing" + expected);
    for (const char* port : {"0", "65536", "x1", "", "-5"}) {
        SCOPED_TRACE(port);
        const fw::String url = fw::String("postgresql://u@h:") + port + "/db";
        EXPECT_EQ(UsageError({"--db", url}), "--db \"" + url + "\": the port \"" + port +
                                                 "\" is not a number from 1 to 65535" + expected);
    }
}

} // namespace demo
