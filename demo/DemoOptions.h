// SPDX-License-Identifier: MIT
#pragma once
// The demo's command line:
//   quire-demo [--db sqlite:PATH | --db postgresql://USER[:PASSWORD]@HOST[:PORT]/DB]
//              [--table NAME] [--package FILE] [--tour FOLDER] [--help] [--version]
// Without --db the demo opens its sample database, made on first run in the user's
// data folder. --tour runs the scripted tour on whatever platform Qt uses and
// writes its pictures into FOLDER. Parsing raises EUsageError naming the argument.

#include "platform/rtl/Types.h"

#include <cstdint>
#include <vector>

namespace demo {

enum class TDatabaseKind { dkSample, dkSQLite, dkPostgreSQL };
using enum TDatabaseKind;

struct TPostgresAddress {
    fw::String User;
    fw::String Password;
    fw::String Host;
    int32_t Port = 5432;
    fw::String Database;
};

struct TDemoOptions {
    TDatabaseKind Database = dkSample;
    fw::String SqlitePath;
    TPostgresAddress Postgres;
    fw::String Table;
    fw::String PackageFile;
    fw::String TourFolder;
    bool Help = false;
    bool Version = false;
};

TDemoOptions ParseOptions(const std::vector<fw::String>& aArguments);
// "postgresql://USER[:PASSWORD]@HOST[:PORT]/DB" (or "postgres://..."); raises
// EUsageError naming the text, its password masked.
TPostgresAddress ParsePostgresUrl(const fw::String& aUrl);
// aUrl with the password of "scheme://USER:PASSWORD@..." shown as "***".
fw::String MaskPassword(const fw::String& aUrl);
// The usage text printed by --help.
fw::String UsageText();
// The line printed by --version: the program's name and the project's version.
fw::String VersionText();

} // namespace demo
