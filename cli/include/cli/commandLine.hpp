#pragma once
// The manners every executable of the game shares on its command line, on CLI11:
//   --opt value and --opt=value alike; -h/--help and --version print and exit 0, running
//   nothing; a bad value, a missing one or an unknown option is one line on standard error
//   naming it, and exit 2.
//
//   CLI::App app{"what the program does", "pea-tool"};
//   cli::setup(app);
//   app.add_option("--games", games, "...")->type_name("N")->check(CLI::PositiveNumber);
//   if (const int exit = cli::parse(app, argc, argv); exit >= 0) return exit;

#include <CLI/CLI.hpp>

#include <charconv>
#include <limits>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cli {

// The version line every executable prints: "NAME (Prize Egg Arcade) VERSION".
inline std::string versionLine(const std::string& name) {
    return name + " (Prize Egg Arcade) " PEA_VERSION;
}

// --version, and help laid out in one width for all: option names in a column of 26.
inline void setup(CLI::App& app) {
    app.set_version_flag("--version", versionLine(app.get_name()), "print the name and version, and exit");
    app.set_help_flag("-h,--help", "print this help, and exit");
    app.get_formatter()->column_width(26);
}

// The first option on the command line that the app (or one of its modes) does not know, or
// nothing: CLI11 reports a missing argument before an unknown option, which may be what displaced
// it.
inline std::optional<std::string> unknownOption(CLI::App& app, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") break;
        if (a.size() < 2 || a[0] != '-' || (a[1] >= '0' && a[1] <= '9')) continue;
        const std::string name = a.substr(0, a.find('='));
        bool known = app.get_option_no_throw(name) != nullptr;
        for (CLI::App* mode : app.get_subcommands([](CLI::App*) { return true; }))
            known = known || mode->get_option_no_throw(name) != nullptr;
        if (!known) return name;
    }
    return std::nullopt;
}

// Parses the command line into the options' variables. Returns -1 when the program is to run,
// or the exit code when it is not: 0 after the help (standard output) or the version, 2 after
// the one line that says what was wrong (standard error).
inline int parse(CLI::App& app, int argc, const char* const* argv) {
    try {
        app.parse(argc, argv);
        return -1;
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::cout << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::RequiredError& e) {
        if (const auto unknown = unknownOption(app, argc, argv))
            std::cerr << app.get_name() << ": The following argument was not expected: " << *unknown
                      << " (see --help)\n";
        else
            std::cerr << app.get_name() << ": " << e.what() << " (see --help)\n";
        return 2;
    } catch (const CLI::ParseError& e) {
        std::cerr << app.get_name() << ": " << e.what() << " (see --help)\n";
        return 2;
    }
}

inline int parse(CLI::App& app, int argc, char** argv) {
    return parse(app, argc, const_cast<const char* const*>(argv));
}

// A whole number from `min` to `max`, written in full ("--seed: takes a whole number from 0, not
// 'abc'"). `slot` is a number or a std::optional of one.
template <typename Slot, typename N = long long>
CLI::Option* addNumber(CLI::App& app, const std::string& name, Slot& slot, const std::string& what, N min = 0,
                       N max = std::numeric_limits<N>::max(), const std::string& type = "N") {
    const std::string expected =
        "a whole number " + (max == std::numeric_limits<N>::max()
                                 ? "from " + std::to_string(min)
                                 : "from " + std::to_string(min) + " to " + std::to_string(max));
    return app
        .add_option_function<std::string>(
            name,
            [&slot, name, min, max, expected](const std::string& v) {
                N n{};
                const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                if (v.empty() || ec != std::errc() || end != v.data() + v.size() || n < min || n > max)
                    throw CLI::ValidationError(name, "takes " + expected + ", not '" + v + "'");
                slot = n;
            },
            what)
        ->type_name(type);
}

// A file or folder option: a non-empty value, kept as a path (the command line is UTF-8 on every
// platform, Windows' through SDL2main).
inline CLI::Option* addPath(CLI::App& app, const std::string& name,
                            std::optional<std::filesystem::path>& slot, const std::string& what,
                            const std::string& type = "FILE") {
    return app
        .add_option_function<std::string>(
            name,
            [&slot](const std::string& v) {
                slot = std::filesystem::path(std::u8string(v.begin(), v.end()));
            },
            what)
        ->type_name(type)
        ->check([](const std::string& v) { return v.empty() ? std::string("needs a non-empty value") : ""; });
}

// A value that is one of a few words, each with what it sets; any other word is refused with
// the list ("--draw: takes auto, gpu or software, not 'sideways'").
template <typename T>
CLI::Option* addChoice(CLI::App& app, const std::string& name, T& slot,
                       std::vector<std::pair<std::string, T>> words, const std::string& what,
                       const std::string& type = "MODE") {
    std::string list;
    for (size_t i = 0; i < words.size(); ++i)
        list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i].first;
    return app
        .add_option_function<std::string>(
            name,
            [&slot, words, list, name](const std::string& v) {
                for (const auto& [word, value] : words)
                    if (word == v) {
                        slot = value;
                        return;
                    }
                throw CLI::ValidationError(name, "takes " + list + ", not '" + v + "'");
            },
            what)
        ->type_name(type);
}

// A value read by `read`, which gives nothing for a value it does not take; `expected` says what
// it takes ("--ads: takes on, off, fail-first or fail-all, not 'sometimes'").
template <typename T, typename Read>
CLI::Option* addParsed(CLI::App& app, const std::string& name, T& slot, Read read,
                       const std::string& expected, const std::string& what,
                       const std::string& type = "MODE") {
    return app
        .add_option_function<std::string>(
            name,
            [&slot, read, expected, name](const std::string& v) {
                auto value = read(v);
                if (!value) throw CLI::ValidationError(name, "takes " + expected + ", not '" + v + "'");
                slot = *value;
            },
            what)
        ->type_name(type);
}

} // namespace cli
