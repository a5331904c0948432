#pragma once

#include "Host/UI/ZKRDialog.h"

/// Tells what is wrong with a bid. Its text may come from the project, and is never read as markup.
class KPFDorvaErrMsgBox : public ZKRDialog
{
public:
    static void refuse(const QString& text);
    /// True for "是".
    static bool ask(const QString& text);

private:
    KPFDorvaErrMsgBox() : ZKRDialog(nullptr, nullptr) { setWindowTitle("提示"); }

    void setMessage(const QString& text);
    void setBtnYesNo();
    void centerOnCursorScreen();
};
