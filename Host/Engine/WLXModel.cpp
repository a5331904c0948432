/*
 * Forwards the public handles to the wlx::Model that they share, which holds the data, the
 * brackets, the history and the macros. Look-ups of tables and macros accept an empty handle and
 * find nothing, whereas calls that go straight to part() throw on one. Updates and transactions
 * use the same open, close and undo calls, told apart by the Bracket kind. Changes to macros and
 * functions also make the model forget its programs.
 */
#include "Host/Engine/WLXModel.h"

#include "Host/Engine/Internal/Editing.h"

using Bracket = wlx::Model::Bracket;

WLXModel WLXDatabase::model() const
{
    // The database and the model are two handle types on the same part, so this only changes the
    // type and shares the ownership.
    return share<WLXModel>(*this ? &part() : nullptr);
}

WLXTable WLXDatabase::findTable(const QString& fullName) const
{
    return model().findTable(fullName);
}

WLXTable WLXDatabase::findTable(const char* fullName) const
{
    return model().findTable(fullName);
}

WLXTable WLXDatabase::findTable(const QString& nameSpace, const QString& name) const
{
    return findTable(nameSpace + ':' + name);
}

WLXModel WLXModel::create()
{
    // The model must be owned by a shared pointer, since handles share that ownership and
    // functionFollows() takes a weak pointer from it.
    return WLXModel(std::make_shared<wlx::Model>());
}

WLXDatabase WLXModel::operator[](int index) const
{
    // A model has a single database, at index 0; another index gives an empty handle.
    return share<WLXDatabase>(*this && index == 0 ? &part() : nullptr);
}

WLXTable WLXModel::findTable(const QString& fullName) const
{
    return share<WLXTable>(*this ? part().findTable(fullName) : nullptr);
}

WLXTable WLXModel::findTable(const char* fullName) const
{
    return share<WLXTable>(*this ? part().findTable(fullName) : nullptr);
}

WLXTable WLXModel::findTable(const QString& database, const QString& fullName) const
{
    // The name of the database is only checked, not used in the search: a wrong one gives an empty
    // table, even if the table exists.
    return wlx::sameName(database, QString(pdnBusinessDB)) ? findTable(fullName) : WLXTable();
}

WLXTable WLXModel::table(const QString& fullName) const
{
    if (const WLXTable found = findTable(fullName))
        return found;
    throw WLXException(QString("找不到表“%1”。").arg(fullName));
}

std::vector<WLXTable> WLXModel::tables() const
{
    std::vector<WLXTable> all;
    if (!*this)
        return all;
    for (const auto& layout : part().layouts) {
        // A layout for which no table is found is left out, so the result can be shorter than the
        // list of layouts.
        if (const WLXTable table = findTable(layout->fullName))
            all.push_back(table);
    }
    return all;
}

WLXTable WLXModel::addTable(const QString& fullName, const QStringList& fieldDeclarations) const
{
    // The layout starts without declared fields and gets them one by one, so a declaration that
    // fails to parse throws when the layout and the earlier fields are already in place.
    wlx::Layout& layout = part().addLayout(fullName, {});
    for (const QString& declaration : fieldDeclarations)
        layout.add(wlx::FieldDeclaration::parse(declaration));
    return findTable(fullName);
}

void WLXModel::beginUpdate() const
{
    part().open(Bracket::Update);
}

void WLXModel::endUpdate() const
{
    part().close(Bracket::Update);
}

void WLXModel::cancelUpdate() const
{
    part().undo(Bracket::Update);
}

void WLXModel::beginTransaction() const
{
    part().open(Bracket::Transaction);
}

void WLXModel::endTransaction() const
{
    part().close(Bracket::Transaction);
}

void WLXModel::rollback() const
{
    part().undo(Bracket::Transaction);
}

void WLXModel::beginPauseEvents() const
{
    ++part().eventPauses;
}

void WLXModel::endPauseEvents() const
{
    // Pauses nest by counting: after two begins, one end leaves the count at 1 and events stay
    // paused. A surplus end stops at 0, so that it cannot cancel out a later begin.
    part().eventPauses = std::max(0, part().eventPauses - 1);
}

void WLXModel::lockObservers() const
{
    part().holdObservers();
}

void WLXModel::unlockObservers() const
{
    part().releaseObservers();
}

void WLXModel::addObserver(WLXModelObserver* observer) const
{
    part().observers.attach(observer);
}

void WLXModel::removeObserver(WLXModelObserver* observer) const
{
    part().observers.detach(observer);
}

quint64 WLXModel::revision() const
{
    return part().revision;
}

WLXModelMode WLXModel::mode() const
{
    return part().mode;
}

void WLXModel::setMode(WLXModelMode mode) const
{
    part().mode = mode;
}

void WLXModel::beginPauseCommand() const
{
    ++part().commandPauses;
}

void WLXModel::endPauseCommand() const
{
    part().commandPauses = std::max(0, part().commandPauses - 1);
}

bool WLXModel::isCommandPaused() const
{
    return part().commandPauses > 0;
}

bool WLXModel::doCommandMode() const
{
    return part().isReplaying;
}

void WLXModel::setCommandMode(bool replaying) const
{
    // A plain flag and not a count like the pauses: a single false ends it, however often true was
    // set.
    part().isReplaying = replaying;
}

void WLXModel::keepHistory(int depth) const
{
    part().keepHistory(depth);
}

void WLXModel::nameStep(const QString& name) const
{
    part().nameStep(name);
}

bool WLXModel::canUndo() const
{
    return part().canUndoStep();
}

bool WLXModel::canRedo() const
{
    return part().canRedoStep();
}

void WLXModel::undo() const
{
    // Takes back a step of the kept history, unlike cancelUpdate() and rollback(), which undo an
    // open bracket.
    part().undoStep();
}

void WLXModel::redo() const
{
    part().redoStep();
}

quint64 WLXModel::undoStamp() const
{
    return part().undoStamp();
}

quint64 WLXModel::redoStamp() const
{
    return part().redoStamp();
}

QString WLXModel::undoName() const
{
    return part().undoName();
}

QString WLXModel::redoName() const
{
    return part().redoName();
}

void WLXModel::onStepCommitted(std::function<void(quint64 stamp)> listener) const
{
    // There is room for one listener; setting another replaces it, and an empty function removes
    // it.
    part().stepCommitted = std::move(listener);
}

void WLXModel::batchRemoveRecord(const WLXRecordList& records) const
{
    // Groups the deletions into one atomic change of the model instead of a separate change for
    // each record.
    wlx::atomically(part(), [&] {
        for (const WLXRecord& record : records)
            record.Delete();
    });
}

namespace {

/// Logs the way back as a change of its own, so that undoing and redoing it go on being reversible.
void setMacro(wlx::Model& model, const QString& name, const QString& expression)
{
    // The exchange stores the new text and hands the old one to the closure. Going from "1" to "2"
    // logs a call that sets "1", and that call in turn logs one that sets "2". A new name starts
    // with an empty text, which is what undoing restores.
    model.changed([&model, name, old = std::exchange(model.macros[name], expression)] { setMacro(model, name, old); });
    // Stands here and not in defineMacro(), so that it also happens when a logged change is run.
    model.forgetPrograms();
}

} // namespace

void WLXModel::defineMacro(const QString& name, const QString& expression) const
{
    part().requireWritable();
    setMacro(part(), name, expression);
}

bool WLXModel::hasMacro(const QString& name) const
{
    // Undoing a new macro leaves its name without a text.
    const QString* text = *this ? part().macros.find(QStringView(name)) : nullptr;
    return text && !text->isEmpty();
}

QStringList WLXModel::macroNames() const
{
    QStringList names;
    if (!*this)
        return names;
    for (const auto& [name, text] : part().macros) {
        if (!text.isEmpty())
            names << name.toString();
    }
    names.sort();
    return names;
}

QString WLXModel::macroText(const QString& name) const
{
    const QString* text = *this ? part().macros.find(QStringView(name)) : nullptr;
    // An unknown name and an undone macro both read as empty; hasMacro() is false for both.
    return text ? *text : QString();
}

void WLXModel::registerFunction(const QString& name, WLXFunction function) const
{
    part().requireWritable();
    // Replaces only the callable and keeps the entry with its dependents, because
    // functionFollows() may have given its address to another model.
    part().functions[name].call = std::move(function);
    part().forgetPrograms();
}

void WLXModel::functionFollows(const QString& name, const WLXModel& source) const
{
    wlx::Function& function = part().functions[name];
    // The source holds this model weakly and so does not keep it alive. It also holds the entry's
    // plain address, so entries of functions must not move or be removed while they are followed.
    source.part().followers.emplace_back(part().weak_from_this(), &function);
    // Results that already depend on the function were calculated before it followed the source,
    // so they are invalidated now.
    part().graph.invalidate(function.dependents);
}

void WLXModel::recalculate() const
{
    part().requireWritable();
    part().graph.invalidateAll();
}

void WLXModel::beginOneOffRead() const
{
    // Each call needs its endOneOffRead(), also when the reading between them throws.
    part().graph.beginPass();
}

void WLXModel::endOneOffRead() const
{
    part().graph.endPass();
}
