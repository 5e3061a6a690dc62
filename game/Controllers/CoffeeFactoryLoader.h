#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/Model/CoffeeFactory.h"
#include "game/Model/CoffeeMachine.h"
#include "game/Model/CoffeeMachineState.h"
#include "game/Model/ResourceTypes.h"

// The only code that touches the factory file: loads or builds the factory once per run and
// rewrites the whole file after every change of a machine record. Its state is the run's
// FactoryRecord, which the host owns.
class CoffeeFactoryLoader {
public:
    // The factory currently loaded; empty until ReadFile has run.
    static std::shared_ptr<Assets::Scripts::Model::CoffeeFactory>& coffeeFactory();

    // Fixes the file's path; call before first use. Without it the path is the data folder
    // joined with "CoffeeFactory", taken at first use.
    static void SetPath(std::string filePath);
    static std::string Path();

    // Loads the file, or builds the default factory (stage 1 open, 29 locked) when the file is
    // missing or empty; a temporary file left by a crash during a save is removed first. A file
    // that differs from the text the store last committed is replaced by that text (a crash came
    // between the commit and the file's write). A file that does not parse is set aside under a
    // new name and the default factory is used. Throws std::runtime_error when the file cannot be
    // opened at all.
    static std::shared_ptr<Assets::Scripts::Model::CoffeeFactory> ReadFile();
    // Puts the record in place of the first record of its stage and rewrites the file.
    // Throws std::runtime_error when the file cannot be written; memory keeps the change.
    static void SaveProgress(const std::shared_ptr<Assets::Scripts::Model::CoffeeMachine>& coffeeMachine);
    // State of the first record of that stage.
    static Assets::Scripts::Model::CoffeeMachineState GetStageState(ResourceTypes resourceType);
    static int32_t GetOpenedStagesCount();
    // Nothing ever deletes or empties the factory file.
    static void ClearFile();

    // The key under which the key-value store keeps the factory file's text as of its last commit.
    static constexpr const char* CommittedKey = "CoffeeFactory";

    // The host's commit point for both saves: every write of the file first puts its text in the
    // key-value store and calls this hook, which commits the store (money and factory in one
    // transaction) and says whether it did. Only then is the file written, so a crash between the
    // two leaves a file that ReadFile puts back from the store. A failed commit leaves the file
    // as it was, behind the store's memory, until CatchUp.
    static void SetCommit(std::function<bool()> commit);
    // After a commit of the store made another way (the periodic save, quit): writes the file when
    // an earlier commit failed and left it behind. Logs a failure; never throws.
    static void CatchUp();
    // The host's way back from a file that does not parse: called once it has been set aside, the
    // hook may put a good copy in its place (a backup) and returns a name for the log line, or ""
    // to start from the default factory.
    static void SetRecovery(std::function<std::string(const std::string& file)> recovery);
    // Whether the text parses as a factory file; reason says why not. (ReadFile takes empty text
    // as no file at all.)
    static bool Parses(const std::string& text, std::string& reason);

    // Forgets the loaded factory, the path, the listener and the recovery: a new run in this host.
    static void Reset();

private:
    static void WriteFile();
    // Temporary file, full write, fsync, rename, fsync of the folder. Throws std::runtime_error.
    static void WriteAtomically(const std::string& text);
    // The file's text at the store's last commit, "" when the store has none.
    static std::string CommittedText();
    static std::string Serialize(const Assets::Scripts::Model::CoffeeFactory& factory);
    static std::shared_ptr<Assets::Scripts::Model::CoffeeFactory> Parse(const std::string& text);
    static std::shared_ptr<Assets::Scripts::Model::CoffeeFactory> CreateDefaultFactory();
    static std::size_t FirstIndexOf(ResourceTypes resourceType);
    // Moves the file aside; returns the new name, or "" (logged) when it could not be moved.
    static std::string SetAside(const std::string& reason);
    static std::shared_ptr<Assets::Scripts::Model::CoffeeFactory> Recover(const std::string& reason);

    static void RemoveStaleTemporary();
};
