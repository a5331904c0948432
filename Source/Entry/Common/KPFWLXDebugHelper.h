#pragma once

#include "Host/Project/KPFService.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// Prints the name of every field that it is told has changed.
class KPF_DORVA_EXPORT KPFAfterUpdateFieldForDebugHelper : public WLXAfterUpdateFieldImpl
{
public:
    void afterUpdateField(WLXField& field, bool derived) override;
};

/// For a debugger's expression window; nothing in the library calls it. Everything is printed to the debug stream.
/// Some debuggers cannot pass a short text, so a name may be padded with "_123456".
class KPF_DORVA_EXPORT KPFWLXDebugHelper
{
public:
    static void attachAfterFieldUpdate(WLXModel& model, const char* database, const char* table, const char* field);

    static void evalExpr(WLXRecord& record, const char* expression);
    static void evalExprOnField(WLXField& field, const char* expression);
    static void getFieldName(WLXField& field);
    static void getFieldValue(WLXField& field);
    static void getTableFullName(WLXField& field);
    static void getTableFullName(WLXRecord& record);
    static void getValueOnRecord(WLXRecord& record, const char* field);
    static void getValueOnRecordByIndex(WLXRecord& record, int index);

    static void saveModelToFile(WLXModel& model);
    static void saveModelToFile(WLXTable& table);
    static void saveModelToFile(WLXRecord& record);
    static void saveModelToFile(WLXField& field);
    static void saveTableToFile(WLXTable& table);

    static void showTrigger(WLXField& field);
    static void showTrigger(WLXRecord& record);
    static void showTrigger(WLXTable& table);
    static void stFieldOfModel(WLXModel& model, const char* database, const char* table, const char* field);
    static void stFieldOfRecord(WLXRecord& record, const char* field);
    static void stFieldOfTable(WLXTable& table, const char* field);
    static void stTableOfModel(WLXModel& model, const char* database, const char* table);
};

class KPF_DORVA_EXPORT KPFWLXDebugHelperSupportService
{
public:
    static void saveModelToFile(IKPFJobService* job);
    static void saveModelToFile(IKPFBidService* bid);
};
