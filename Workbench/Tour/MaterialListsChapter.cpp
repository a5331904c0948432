// The material pages of the resource summary: provisional and owner-supplied materials linked to resources, and a
// price file loaded from the summary's ribbon.

#include "Host/Screens/Resources/KPFMaterialPages.h"
#include "Workbench/Tour/KPFTour.h"

#include <QDialog>
#include <QFile>
#include <QListWidget>

#include <algorithm>

namespace {

// Walks the material pages of the 2018 sample as a user would: picks three priced materials, links
// two to a provisional row and unlinks one, puts the third on the owner-supplied page with its
// rate locked, then loads a price file, and last opens the 2006 sample for its page captions. The
// steps share one job and the list of codes that the first step fills, so their order matters: the
// price file step counts on the lock set before it. A dialog's handler is queued before the button
// press that opens the dialog. Most checks read the model's records rather than the grid's text.
QString pageURL(const char* page)
{
    return KPFURLUtils::connectURL({KPFJobFrameURLUtils::resSumPageURL(page), fnMaster});
}

/// Ticks the resources of the codes in the summary's list and confirms.
void tick(KPFTour& tour, const QStringList& codes)
{
    // The handler runs when the dialog opens, after tick() has returned, so it holds its own copy
    // of the codes; callers pass temporaries such as codes.mid(0, 2).
    tour.prompt().willRun([&tour, codes](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        for (int i = 0; i < list->count(); ++i) {
            // The code is the text before the first double space, so a single space would stay
            // part of it. A code that the list lacks is passed over without a word.
            if (codes.contains(list->item(i)->text().section("  ", 0, 0)))
                list->item(i)->setCheckState(Qt::Checked);
        }
        press(dialog, "确定");
    });
}

void walk(KPFTour& tour)
{
    // Filled by the first step and read by the later ones: codes 0 and 1 are the pair for the
    // provisional row, code 2 is the owner-supplied material.
    QStringList codes;
    tour.step("Open each page of the resource summary", [&] {
        tour.openSample("2018");
        for (const QString& url :
             {KPFJobFrameURLUtils::jobAdjustResSumGridFrame(), KPFJobFrameURLUtils::mainMaterialGridFrameURL(),
              KPFJobFrameURLUtils::OSMModuleGridFrameURL(), KPFJobFrameURLUtils::materialForEvaluationGridFrameURL(),
              KPFJobFrameURLUtils::provisionalMaterialGridFrameURL()})
            tour.grid(url);
        // Two materials of nearly one price share a provisional price; a third is supplied by the owner.
        std::vector<WLXRecord> materials;
        for (const WLXRecord& resource : tour.job()
                                             .model()
                                             .table(ptnResource)
                                             .createRecordList("(CostTypeID = 2) and IsRefered and (not RateBySum)"))
            materials.push_back(resource);
        // Three is the least that the choice below can work with, since it indexes a neighbouring
        // pair and a third entry outside it.
        KPFTour::require(materials.size() >= 3, "the sample uses three materials");
        std::sort(materials.begin(), materials.end(), [](const WLXRecord& a, const WLXRecord& b) {
            return a.asFloat(pfnMarketRate) < b.asFloat(pfnMarketRate);
        });
        size_t closest = 1;
        for (size_t i = 1; i < materials.size(); ++i) {
            // The ratio of a rate to the one before it in ascending order, so 1 means equal
            // prices. It needs j of at least 1, and the floor of 0.01 keeps a zero rate from being
            // a divisor. With rates 2, 3 and 3.03 the gaps are 1.5 and 1.01, and closest becomes
            // 2.
            const auto gap = [&](size_t j) {
                return materials[j].asFloat(pfnMarketRate) / std::max(materials[j - 1].asFloat(pfnMarketRate), 0.01);
            };
            if (materials[i - 1].asFloat(pfnMarketRate) > 1 && gap(i) < gap(closest))
                closest = i;
        }
        // The third code must lie outside the pair. If closest is 1 the pair is entries 0 and 1,
        // so entry 2 is taken; otherwise the pair starts at entry 1 or later and entry 0 is free.
        codes << materials[closest - 1].asString(pfnCode) << materials[closest].asString(pfnCode)
              << materials[closest == 1 ? 2 : 0].asString(pfnCode);
    });

    const QString provisional = KPFJobFrameURLUtils::provisionalMaterialGridFrameURL();
    const double before = tour.total();
    tour.step("Link two resources to a provisional material and price it", [&] {
        // Under value-added tax the price without tax is the one that counts.
        const bool isVat = tour.job().isVat();
        const WLXTable resources = tour.job().model().table(ptnResource);
        const QString field = isVat ? pfnMarketPreTaxRate : pfnMarketRate;
        // Ten per cent above the first material's present rate, so that both the resource and the
        // total have to move: 3.00 becomes 3.30.
        const double price = fRound(resources.locate(pfnCode, codes[0]).asFloat(field) * 1.1, 2);
        tour.press("插入");
        KPFGridDriver grid = tour.grid(provisional);
        grid.type(0, "名称", "暂估" + resources.locate(pfnCode, codes[0]).asString(pfnDescription));
        tick(tour, codes.mid(0, 2));
        tour.press("关联人材机");
        // Counts the whole table, so it also relies on the sample bringing no links of its own.
        KPFTour::require(tour.job().model().table(ptnRelatedResDetail).recordCount() == 2, "two resources are linked");
        // The column has to match the field chosen above, or the check below would read a
        // different price. QString::number writes six significant digits, which holds prices up to
        // 9999.99 in full.
        grid.type(0, isVat ? "不含税市场价" : "单价", QString::number(price));
        for (const QString& code : codes.mid(0, 2)) {
            const WLXRecord resource = resources.locate(pfnCode, code);
            KPFTour::require(resource.asFloat(field) == price, code + " follows");
        }
        KPFTour::require(tour.total() != before, "the total follows");
    });

    tour.step("Unlink one of them", [&] {
        KPFGridDriver links =
            tour.grid(KPFURLUtils::connectURL({KPFJobFrameURLUtils::resSumPageURL(fnProvisionalMaterialModuleFrame),
                                               fnSlave, fnMFERelationResGridFrame}));
        // The links shown belong to the selected provisional row, so that row is selected before a
        // link is picked below it.
        tour.grid(provisional).select(0, "名称");
        links.select(0, "编码");
        tour.press("取消关联");
        KPFTour::require(links.rowCount() == 1, "one link is left");
    });

    tour.step("A locked resource refuses an owner-supplied price", [&] {
        KPFGridDriver grid = tour.grid(pageURL(fnOSMModuleFrame));
        tour.press("插入");
        tick(tour, codes.mid(2, 1));
        tour.press("关联人材机");
        // The lock is set on the record directly, after the linking and before the price is typed,
        // so that the typing meets a locked resource.
        tour.job().model().table(ptnResource).locate(pfnCode, codes[2]).setAsBoolean(pfnMarketRateLocked, true);
        grid.type(0, "单价", "12");
        KPFTour::require(tour.prompt().takeMessages().join("").contains("已被锁定"), "the lock is named");
    });

    tour.step("Load a price file into the summary", [&] {
        const QString path = tour.scratchPath("信息价.csv");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // One row names the locked material and the other a free one, so a single load shows both
        // a refusal and an accepted price. The text is written as UTF-8 for its Chinese header.
        file.write(("编码,市场价\n" + codes[2] + ",99\n0413A09B01BN,51.5\n").toUtf8());
        // Closing flushes the buffered text to disk before the load reads the file.
        file.close();
        tour.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
        const double total = tour.total();
        tour.prompt().willChooseFile(path);
        tour.press("载价");
        const WLXTable resources = tour.job().model().table(ptnResource);
        KPFTour::require(resources.locate(pfnCode, "0413A09B01BN").asFloat(pfnMarketRate) == 51.5, "bricks take 51.5");
        // Depends on the lock from the owner-supplied step, which still holds because the same job
        // is open.
        KPFTour::require(resources.locate(pfnCode, codes[2]).asFloat(pfnMarketRate) != 99, "the locked price stays");
        KPFTour::require(tour.total() != total, "the total follows");
    });

    tour.step("The 2006 series lists its own provisional and owner-supplied materials", [&] {
        // From here tour.job() is the 2006 job, and the codes gathered from the 2018 sample no
        // longer apply.
        tour.openSample("2006");
        tour.grid(pageURL(fnOSMModuleFrame));
        const QStringList pages = tour.jobWindow()
                                      .getFrameByURL<KPFGroupFrame>(KPFJobFrameURLUtils::resSumModuleGroupFrameURL())
                                      ->pageCaptions();
        KPFTour::require(pages.endsWith("甲方评标主要材料表") && pages.contains("甲供材料表"), "the 2006 pages stand");
    });
}

const KPFTour::Chapter chapter(92, walk);

} // namespace
