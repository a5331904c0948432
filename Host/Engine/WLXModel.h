#pragma once

#include "Host/Engine/WLXTable.h"

/// A model has one database; these are all names of it.
inline constexpr char pdnBusinessDB[] = "BusinessDB";
inline constexpr auto& pdnDB = pdnBusinessDB;
inline constexpr auto& dbnBusinessDB = pdnBusinessDB;
inline constexpr auto& dbnDB = pdnBusinessDB;

enum class WLXModelMode { Normal = 0, BulkWrite = 2 };

/// A function or variable of the expression language. What it reads of its own model is tracked like a formula's
/// inputs. It reaches that model through the record: a captured handle would keep the model alive for ever.
using WLXFunction = std::function<WLXValue(const WLXRecord& record, const std::vector<WLXValue>& arguments)>;

class WLXDatabase : public wlx::Handle<wlx::Model>
{
public:
    using Handle::Handle;

    WLXModel model() const;
    WLXTable findTable(const QString& fullName) const;
    WLXTable findTable(const char* fullName) const;
    WLXTable findTable(const QString& nameSpace, const QString& name) const;
};

/// A set of tables with their own schema: a project, a dictionary, a dialog's working copy.
/// A model belongs to one thread. Its deleted records are freed with it, not before.
class WLXModel : public wlx::Handle<wlx::Model>
{
public:
    using Handle::Handle;
    static WLXModel create();

    WLXDatabase operator[](int index) const;
    WLXTable findTable(const QString& fullName) const;
    WLXTable findTable(const char* fullName) const;
    WLXTable findTable(const QString& database, const QString& fullName) const;
    /// Throws when the table is missing.
    WLXTable table(const QString& fullName) const;
    std::vector<WLXTable> tables() const;
    /// The primary key is the short name followed by "ID". See WLXTableSchema::addField() for the declarations.
    WLXTable addTable(const QString& fullName, const QStringList& fieldDeclarations) const;

    // Updates and transactions nest; WLXGuards.h closes them on every way out. Observers wait for the end of an update.
    void beginUpdate() const;
    void endUpdate() const;
    /// Undoes the innermost update. Does nothing when the innermost bracket is not an update.
    void cancelUpdate() const;
    void beginTransaction() const;
    void endTransaction() const;
    /// Undoes the innermost transaction, with any update left open in it.
    void rollback() const;

    // The user's history: each committed outermost update is one step, up to the depth, the oldest forgotten first.
    // Undo and redo are store-level, as a rollback is: no trigger fires, observers are told. A new step drops what
    // could be redone, and a change made outside any update, which has no way back, drops the whole history.
    static constexpr int kHistoryDepth = 50;
    /// 0 switches the history off and forgets it.
    void keepHistory(int depth = kHistoryDepth) const;
    /// The step's name for the user, given while its update is open.
    void nameStep(const QString& name) const;
    bool canUndo() const;
    bool canRedo() const;
    /// Throws while an update or transaction is open, or when a change cannot be taken back; either way nothing
    /// changes. Does nothing when there is no step.
    void undo() const;
    void redo() const;
    /// A step keeps its stamp, unique among all models, as it moves between undo and redo. 0 when there is none.
    quint64 undoStamp() const;
    quint64 redoStamp() const;
    QString undoName() const;
    QString redoName() const;
    /// One listener, told of each step as it is committed; an empty one removes it.
    void onStepCommitted(std::function<void(quint64 stamp)> listener) const;

    void beginPauseEvents() const;
    void endPauseEvents() const;
    void lockObservers() const;
    void unlockObservers() const;
    void addObserver(WLXModelObserver* observer) const;
    void removeObserver(WLXModelObserver* observer) const;
    /// Differs after every change, and is the old one again after a rollback.
    quint64 revision() const;

    // Marks for the application and its triggers; the engine itself does not act on them.
    WLXModelMode mode() const;
    void setMode(WLXModelMode mode) const;
    /// Changes made meanwhile are not a step of the user's own.
    void beginPauseCommand() const;
    void endPauseCommand() const;
    bool isCommandPaused() const;
    /// Recorded changes are being replayed, so what triggers would add is already among them.
    bool doCommandMode() const;
    void setCommandMode(bool replaying) const;

    void batchRemoveRecord(const WLXRecordList& records) const;
    /// "update T set A = x[, B = y] [where …]" or "delete from T [where …]"; all or nothing.
    void executeSQL(const QString& statement) const;

    /// A name for an expression, read in the scope of the record that uses it. Macros are saved with the model.
    void defineMacro(const QString& name, const QString& expression) const;
    /// Whether the name, in any letter case, stands for a macro of the model.
    bool hasMacro(const QString& name) const;
    /// The names that stand for macros, in alphabetical order.
    QStringList macroNames() const;
    /// The expression a macro stands for; empty for a name that is none.
    QString macroText(const QString& name) const;
    /// Written without brackets, a function is a variable.
    void registerFunction(const QString& name, WLXFunction function) const;
    /// Declares that the function reads another model, so that its results are dropped whenever that one changes.
    void functionFollows(const QString& name, const WLXModel& source) const;
    /// Drops every cached value. Never needed for correct results.
    void recalculate() const;

    /// A pass that reads much of the model once, such as an export, works out values that nothing else needs. When the
    /// outermost pass ends, the values worked out during it are dropped, as a change would drop them, and their memory
    /// is given back; what was worked out before it and not again during it is kept. Values read later are current.
    /// WLXOneOffReadGuard closes a pass on every way out.
    void beginOneOffRead() const;
    void endOneOffRead() const;
};

class [[nodiscard]] WLXOneOffReadGuard
{
public:
    explicit WLXOneOffReadGuard(WLXModel model) : m_model(std::move(model)) { m_model.beginOneOffRead(); }
    ~WLXOneOffReadGuard() { m_model.endOneOffRead(); }
    Q_DISABLE_COPY_MOVE(WLXOneOffReadGuard)

private:
    WLXModel m_model;
};
