// SPDX-License-Identifier: MIT
#include "DemoOptions.h"

#include "DemoErrors.h"

#include <charconv>

namespace demo {

namespace {

const fw::String SqlitePrefix = "sqlite:";
// Both schemes PostgreSQL's own tools take.
const fw::String PostgresPrefixes[] = {"postgresql://", "postgres://"};

bool StartsWith(const fw::String& aText, const fw::String& aPrefix) {
    return aText.compare(0, aPrefix.size(), aPrefix) == 0;
}

// The length of the PostgreSQL scheme aUrl starts with, 0 for none.
size_t PostgresPrefixLength(const fw::String& aUrl) {
    for (const fw::String& prefix : PostgresPrefixes)
        if (StartsWith(aUrl, prefix))
            return prefix.size();
    return 0;
}

[[noreturn]] void BadUrl(const fw::String& aUrl, const fw::String& aWhat) {
    throw EUsageError("--db \"" + MaskPassword(aUrl) + "\": " + aWhat +
                      " (expected postgresql://USER[:PASSWORD]@HOST[:PORT]/DB)");
}

int32_t ParsePort(const fw::String& aUrl, const fw::String& aText) {
    int32_t port = 0;
    const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), port);
    if (aText.empty() || error != std::errc() || end != aText.data() + aText.size() || port < 1 ||
        port > 65535)
        BadUrl(aUrl, "the port \"" + aText + "\" is not a number from 1 to 65535");
    return port;
}

void ParseDatabase(const fw::String& aValue, TDemoOptions& aOptions) {
    if (StartsWith(aValue, SqlitePrefix)) {
        aOptions.Database = dkSQLite;
        aOptions.SqlitePath = aValue.substr(SqlitePrefix.size());
        if (aOptions.SqlitePath.empty())
            throw EUsageError("--db \"" + aValue + "\": the file path is missing");
    } else if (PostgresPrefixLength(aValue) > 0) {
        aOptions.Database = dkPostgreSQL;
        aOptions.Postgres = ParsePostgresUrl(aValue);
    } else {
        throw EUsageError("--db \"" + MaskPassword(aValue) +
                          "\": give sqlite:PATH or postgresql://USER@HOST:PORT/DB");
    }
}

} // namespace

fw::String MaskPassword(const fw::String& aUrl) {
    const size_t scheme = aUrl.find("://");
    if (scheme == fw::String::npos)
        return aUrl;
    const size_t start = scheme + 3;
    const size_t at = aUrl.rfind('@');
    if (at == fw::String::npos || at < start)
        return aUrl;
    const size_t colon = aUrl.find(':', start);
    if (colon == fw::String::npos || colon > at)
        return aUrl;
    return aUrl.substr(0, colon + 1) + "***" + aUrl.substr(at);
}

TPostgresAddress ParsePostgresUrl(const fw::String& aUrl) {
    TPostgresAddress address;
    const fw::String rest = aUrl.substr(PostgresPrefixLength(aUrl));
    const size_t at = rest.rfind('@');
    if (at == fw::String::npos)
        BadUrl(aUrl, "the user is missing");
    const fw::String credentials = rest.substr(0, at);
    const size_t colon = credentials.find(':');
    address.User = credentials.substr(0, colon);
    if (colon != fw::String::npos)
        address.Password = credentials.substr(colon + 1);
    if (address.User.empty())
        BadUrl(aUrl, "the user is missing");
    const fw::String location = rest.substr(at + 1);
    const size_t slash = location.find('/');
    if (slash == fw::String::npos || slash + 1 == location.size())
        BadUrl(aUrl, "the database name is missing");
    address.Database = location.substr(slash + 1);
    const fw::String hostPort = location.substr(0, slash);
    const size_t portColon = hostPort.rfind(':');
    address.Host = hostPort.substr(0, portColon);
    if (portColon != fw::String::npos)
        address.Port = ParsePort(aUrl, hostPort.substr(portColon + 1));
    if (address.Host.empty())
        BadUrl(aUrl, "the host is missing");
    return address;
}

TDemoOptions ParseOptions(const std::vector<fw::String>& aArguments) {
    TDemoOptions options;
    for (size_t i = 0; i < aArguments.size(); ++i) {
        const fw::String& argument = aArguments[i];
        if (argument == "--help" || argument == "-h") {
            options.Help = true;
            continue;
        }
        if (argument == "--version") {
            options.Version = true;
            continue;
        }
        if (argument != "--db" && argument != "--table" && argument != "--package" &&
            argument != "--tour")
            throw EUsageError("unknown argument \"" + argument + "\" (see --help)");
        if (i + 1 == aArguments.size() || aArguments[i + 1].empty())
            throw EUsageError(argument + " needs a value");
        const fw::String& value = aArguments[++i];
        if (argument == "--db")
            ParseDatabase(value, options);
        else if (argument == "--table")
            options.Table = value;
        else if (argument == "--package")
            options.PackageFile = value;
        else
            options.TourFolder = value;
    }
    return options;
}

fw::String UsageText() {
    return "Usage: quire-demo [--db sqlite:PATH | --db "
           "postgresql://USER[:PASSWORD]@HOST[:PORT]/DB]\n"
           "                  (postgres:// is taken too)\n"
           "                  [--table NAME] [--package FILE] [--tour FOLDER]\n"
           "       quire-demo --help | --version\n"
           "\n"
           "Shows a table's current record in the Quire property inspector.\n"
           "Without --db it opens its sample database in the user's data folder,\n"
           "making it on first run. Without --table it shows the first table.\n"
           "--package names the package file to load (by default the one installed\n"
           "with the demo); --tour runs the scripted tour and writes a picture of the\n"
           "window after each step into FOLDER.\n";
}

fw::String VersionText() {
    return "quire-demo " QUIRE_VERSION "\n";
}

} // namespace demo
