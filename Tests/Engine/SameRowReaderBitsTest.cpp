#include "Tests/Engine/Shop.h"

#include <QJsonArray>
#include <QJsonObject>

// A field remembers which calculated fields of its row have read it, the first 64 of them in place and the rest in
// words after them. Readers on either side of each word's edge hear of a change of what they read, and only of that.

namespace {

constexpr int kFields = 130;

/// The key, then data fields D1 to D129 but where a calculated field C<n> = D<n - 60> * 2 stands at its place n.
WLXModel edgeModel(const std::vector<int>& readers)
{
    QJsonArray fields;
    QJsonObject values;
    for (int place = 1; place < kFields; ++place) {
        if (std::find(readers.begin(), readers.end(), place) != readers.end()) {
            fields.append(QString("C%1: float = D%2 * 2").arg(place).arg(place - 60));
            continue;
        }
        fields.append(QString("D%1: float").arg(place));
        values.insert(QString("D%1").arg(place), place);
    }
    const QJsonObject table{{"name", "Edge"}, {"fields", fields}, {"rows", QJsonArray{values}}};
    return WLXModelPersistent::fromJson({{"format", "WLX"}, {"tables", QJsonArray{table}}}, "edge");
}

} // namespace

TEST(SameRowReaderBits, ReadersOnEitherSideOfAWordsEdgeHearOfTheirOwnFields)
{
    const std::vector<int> readers{62, 63, 64, 65, 127, 128};
    const WLXModel model = edgeModel(readers);
    const WLXRecord row = model.table("Edge")[0];
    for (int reader : readers)
        ASSERT_EQ(row.asFloat(QString("C%1").arg(reader)), 2 * (reader - 60)) << reader;

    for (int reader : readers) {
        row.setAsFloat(QString("D%1").arg(reader - 60), 1000 + reader);
        for (int other : readers) {
            const double expected = other <= reader ? 2 * (1000 + other) : 2 * (other - 60);
            EXPECT_EQ(row.asFloat(QString("C%1").arg(other)), expected) << reader << " " << other;
        }
    }
}
