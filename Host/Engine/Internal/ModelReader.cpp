/*
 * Builds a model from JSON in two phases. Gathering walks a file's "extends" depth first and
 * collects layouts, tables and file contents, with bases ahead of the files that extend them;
 * nothing is built yet. build() then creates the layouts, fills in macros and rows file by file in
 * that same order, so that later files override earlier ones, and checks the formulas last. One
 * reader serves one load, since what it has gathered stays in its members.
 */
#include "Host/Base/KPFFiles.h"
#include "Host/Engine/Internal/Store.h"
#include "Host/Engine/WLXPersistent.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace wlx {
namespace {

constexpr char kFormat[] = "WLX";

/// The member as an array; an absent one is empty, anything else is a damaged file.
QJsonArray arrayAt(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isArray() && !value.isUndefined())
        throw WLXException(QString("“%1”应为列表。").arg(key));
    return value.toArray();
}

// Refuses what toObject() would silently turn into an empty object.
QJsonObject asObject(const QJsonValue& value)
{
    if (!value.isObject())
        throw WLXException("表或记录的写法不对。");
    return value.toObject();
}

// Puts the path in front of a failure's message. Calls are not nested, or the message would name a
// file twice.
template<class Work>
void blaming(const QString& path, Work work)
{
    try {
        work();
    } catch (const KPFException& failure) {
        throw WLXException(QString("文件“%1”有误：%2").arg(path, failure.message()));
    }
}

/// Far longer than any formula that a person writes, and far shorter than what fills memory.
constexpr qint64 kLongestMacro = 1'000'000;

/// The length of a macro's text once the macros that it names are put in their place, as a use compiles it.
struct MacroSizes
{
    // Replaces each name in the text by the length of its own expansion: for a macro "Sum" with
    // the text "Part+Part" and "Part" with "12345", the size starts at 9 and each use adds 5 - 4,
    // which gives 11.
    qint64 of(const QString& name)
    {
        // Without the remembered sizes, a chain of macros that each use the one before twice would
        // double the work at every link.
        if (const auto known = sizes.constFind(name); known != sizes.constEnd())
            return *known;
        const QString* text = model.macros.find(name);
        // A macro met again inside its own expansion counts as its bare name, which ends the
        // recursion.
        if (!text || open.contains(name))
            return name.size();
        open.insert(name);
        qint64 size = text->size();
        // Past the limit the exact size no longer matters: the sum is already too long, and so is
        // that of any macro still being measured around it.
        for (int i = 0; i < text->size() && size <= kLongestMacro;) {
            int length = 0;
            while (i + length < text->size() && isNameCharacter(text->at(i + length)))
                ++length;
            if (length > 0 && model.macros.find(QStringView(*text).mid(i, length)))
                size += of(text->mid(i, length)) - length;
            i += std::max(length, 1);
        }
        open.remove(name);
        sizes.insert(name, size);
        return size;
    }

    Model& model;
    QHash<QString, qint64> sizes;
    QSet<QString> open;
};

/// Gathers a file and all that it extends, then builds the schema, and only then the rows, so that a later file can
/// redeclare a field that an earlier one has rows for.
class ModelReader
{
public:
    // The absolute path identifies a file. One still open further up the chain is a cycle; one
    // already gathered is skipped, so two files may extend the same base.
    void gatherFile(const QString& name)
    {
        const QString path = QFileInfo(resolvePath(name)).absoluteFilePath();
        if (m_open.contains(path))
            throw WLXException(QString("文件“%1”直接或间接地扩展了它自己。").arg(path));
        if (std::any_of(m_files.begin(), m_files.end(), [&](const File& file) { return file.path == path; }))
            return;

        QJsonObject content;
        try {
            content = readJsonFile(path, kFormat);
        } catch (const KPFException& failure) {
            throw WLXException(failure.message());
        }
        m_open.append(path);
        QJsonArray bases;
        blaming(path, [&] { bases = arrayAt(content, "extends"); });
        for (const QJsonValue& base : std::as_const(bases)) {
            try {
                // Failures that already are a WLXException pass through unchanged, as they come
                // from gathering the base; others are turned into one, keeping their message.
                gatherMatches(extendedFile(path, base.toString()));
            } catch (const WLXException&) {
                throw;
            } catch (const KPFException& failure) {
                throw WLXException(failure.message());
            }
        }
        m_open.removeLast();
        // Comes after the bases: if a main file extends "a" and "b", and "b" extends "a" too, the
        // order is "a", "b", main.
        gather(content, path);
    }

    void gather(const QJsonObject& content, const QString& path)
    {
        blaming(path, [&] {
            // Checked here as well as on reading, because fromJson() hands its content over
            // without reading a file.
            if (content.value("format").toString() != kFormat)
                throw WLXException("其中的模型无法识别。");
            const QJsonObject layouts = content.value("layouts").toObject();
            for (const QString& name : layouts.keys()) {
                // Layouts of the same name in several files add up, each entry remembering its own
                // file for a later failure.
                for (const QJsonValue& entry : arrayAt(layouts, name))
                    m_layouts[name].push_back({entry.toString(), path});
            }
            for (const QJsonValue& table : arrayAt(content, "tables"))
                gatherTable(asObject(table), path);
        });
        m_files.push_back({path, content});
    }

    // Rows wait until all layouts exist, and formulas until all macros are in, since a formula may
    // use a macro that the last file brings.
    WLXModel build()
    {
        const WLXModel model = WLXModel::create();
        for (const TableSource& table : m_tables)
            buildLayout(model.part(), table);
        for (const File& file : m_files)
            blaming(file.path, [&] { fill(model.part(), file.content); });
        checkFormulas(model.part());
        return model;
    }

private:
    struct File
    {
        QString path;
        QJsonObject content;
    };
    /// A field declaration or the name of a layout, with the file that holds it.
    struct Entry
    {
        QString text;
        QString path;
    };
    struct TableSource
    {
        QString name;
        QString path;
        QString key;
        QString rowName;
        QString rowValue;
        std::vector<Entry> entries;
    };

    /// A damaged formula would otherwise fail at every calculation, naming no file.
    void checkFormulas(Model& model) const
    {
        // The file gathered last is the one that was asked for, after all that it extends.
        const QString path = m_files.empty() ? QString() : m_files.back().path;
        MacroSizes sizes{model, {}, {}};
        for (const auto& [name, text] : model.macros) {
            // Measured before any formula is checked, so that an expansion that is too long is
            // refused before a formula uses it.
            if (sizes.of(name.toString()) > kLongestMacro)
                throw WLXException(QString("文件“%1”中的宏“%2”展开后过长。").arg(path, name.toString()));
        }
        for (const auto& layout : model.layouts) {
            for (const auto& column : layout->columns) {
                if (!column->isCalculated())
                    continue;
                try {
                    checkFormula(column->formula, *layout);
                } catch (const KPFException& failure) {
                    throw WLXException(QString("文件“%1”中字段“%2”的公式有误：%3")
                                           .arg(path, column->qualifiedName(), failure.message()));
                }
            }
        }
    }

    void gatherMatches(const QString& pattern)
    {
        if (!extractFileName(pattern).contains('*')) {
            gatherFile(pattern);
            return;
        }
        // Sorted by name, because a later file overrides an earlier one and the result must not
        // depend on the order the folder lists them in.
        const QDir folder(resolvePath(extractFilePath(pattern)));
        for (const QString& name : folder.entryList({extractFileName(pattern)}, QDir::Files, QDir::Name))
            gatherFile(folder.filePath(name));
    }

    void gatherTable(const QJsonObject& object, const QString& path)
    {
        const QString name = object.value("name").toString();
        auto table = std::find_if(m_tables.begin(), m_tables.end(),
                                  [&](const TableSource& known) { return sameName(known.name, name); });
        // New tables go to the end: build() creates them in this order, and addLayout() needs
        // "Orders" before "Orders.Lines".
        if (table == m_tables.end())
            table = m_tables.insert(table, {name, path, {}, {}, {}, {}});
        // A member that is absent here keeps what an earlier file gave; the fields below are added
        // to the earlier ones.
        table->key = object.value("key").toString(table->key);
        table->rowName = object.value("rowName").toString(table->rowName);
        table->rowValue = object.value("rowValue").toString(table->rowValue);
        for (const QJsonValue& entry : arrayAt(object, "fields"))
            table->entries.push_back({entry.toString(), path});
    }

    // Lays the entries out as one list of fields, putting a layout's entries where its name
    // stands. The names in including are the layouts being expanded; one of them met again is
    // parsed as a field declaration, so the recursion ends.
    void declare(const std::vector<Entry>& entries, std::vector<FieldDeclaration>& fields, const QStringList& including)
    {
        for (const Entry& entry : entries) {
            if (m_layouts.contains(entry.text) && !including.contains(entry.text)) {
                declare(m_layouts.value(entry.text), fields, including + QStringList{entry.text});
                continue;
            }
            FieldDeclaration field;
            blaming(entry.path, [&] { field = FieldDeclaration::parse(entry.text); });
            // A redeclared field takes over the place of the earlier one: after Name, Price and
            // Count, a second Price stays between the other two.
            const auto earlier = std::find_if(fields.begin(), fields.end(), [&](const FieldDeclaration& known) {
                return sameName(known.name, field.name);
            });
            (earlier == fields.end() ? fields.emplace_back() : *earlier) = field;
        }
    }

    void buildLayout(Model& model, const TableSource& table)
    {
        std::vector<FieldDeclaration> fields;
        // Stays outside the call below, as each declaration blames the file it came from, which
        // need not be the table's first.
        declare(table.entries, fields, {});
        blaming(table.path, [&] {
            Layout& layout = model.addLayout(table.name, table.key);
            layout.rowName = table.rowName;
            layout.rowValue = table.rowValue;
            for (const FieldDeclaration& field : fields)
                layout.add(field);
        });
    }

    static void fill(Model& model, const QJsonObject& content)
    {
        const QJsonObject macros = content.value("macros").toObject();
        for (auto macro = macros.begin(); macro != macros.end(); ++macro)
            model.macros[macro.key()] = macro.value().toString();

        for (const QJsonValue& value : arrayAt(content, "tables")) {
            const QJsonObject object = value.toObject();
            Table* table = model.findTable(object.value("name").toString());
            // A nested table such as "Orders.Lines" has an entry for its fields but no table of
            // its own; its rows come inside those of its owner.
            if (!table)
                continue;
            fillRows(*table, arrayAt(object, "rows"));
            if (object.contains("values"))
                fillRow(*table, table->rows.front(), asObject(object.value("values")));
            // The number does not go down: with 5 in the table, a file that says 3 or nothing
            // leaves 5.
            table->nextID = std::max<qint64>(table->nextID, object.value("nextID").toInt());
        }
    }

    static void fillRows(Table& table, const QJsonArray& rows)
    {
        QSet<const Row*> filled;
        for (const QJsonValue& value : rows) {
            const QJsonObject values = asObject(value);
            const QJsonValue id = values.value(table.layout.key().name);
            // A later file may change a row; the same id twice in one list is damage, which the insert reports.
            Row* earlier = id.isDouble() ? table.findByID(id.toInt()) : nullptr;
            // Looking the id up finds rows of earlier files and of this list alike; the set tells
            // them apart. A row already filled from this list is passed as null, so a second row
            // is made.
            filled.insert(&fillRow(table, filled.contains(earlier) ? nullptr : earlier, values));
        }
    }

    // Changes the existing row in place, or makes a new one and appends it once its values are in,
    // so that the insert sees the id from the file.
    static Row& fillRow(Table& table, Row* existing, const QJsonObject& values)
    {
        const qint64 nextID = table.nextID;
        Row& row = existing ? *existing : table.newRow();
        for (auto member = values.begin(); member != values.end(); ++member) {
            const Column& column = table.layout.column(member.key());
            if (column.nested) {
                fillRows(row.nestedTable(column), arrayAt(values, member.key()));
                continue;
            }
            // A calculated field gets its value from its formula, and a list belongs to nested
            // tables alone.
            if (column.kind == WLXFieldKind::Calculated || member->isArray() || member->isObject())
                throw WLXException(QString("字段“%1”不能有这样的值。").arg(column.qualifiedName()));
            if (WLXValue value = column.convert(WLXValue::fromVariant(member->toVariant()));
                value != std::as_const(row).own(column))
                table.store(row, column, std::move(value));
        }
        // Takes back what making and filling the row did to the number, before the insert sees it.
        table.nextID = nextID;
        if (!existing)
            table.insert(table.rows.size(), row);
        return row;
    }

    // The paths being gathered right now, from the file asked for down to the current base.
    QStringList m_open;
    std::vector<File> m_files;
    QHash<QString, std::vector<Entry>> m_layouts;
    std::vector<TableSource> m_tables;
};

} // namespace
} // namespace wlx

WLXModel WLXModelPersistent::loadFromFile(const QString& path)
{
    wlx::ModelReader reader;
    reader.gatherFile(path);
    return reader.build();
}

// Does not follow "extends", which gatherFile() alone looks at; the path serves for messages.
WLXModel WLXModelPersistent::fromJson(const QJsonObject& content, const QString& path)
{
    wlx::ModelReader reader;
    reader.gather(content, path);
    return reader.build();
}

// Goes through the JSON form, so the copy has the macros, tables and rows but no undo history,
// observers or followers.
WLXModel WLXModelPersistent::clone(const WLXModel& model)
{
    return fromJson(QJsonDocument::fromJson(toJson(model)).object(), {});
}
