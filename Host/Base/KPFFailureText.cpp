#include "Host/Base/KPFFailureText.h"

#include "Host/Base/KPFException.h"

#include <QDebug>

#include <new>

QString userMessageOf(const std::exception& failure)
{
    if (const auto* shown = dynamic_cast<const KPFException*>(&failure))
        return shown->message();
    qWarning().noquote() << "failure:" << QString::fromUtf8(failure.what());
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return "内存不足，操作没有完成。请关闭其他程序或暂不使用的工程后重试。";
    return "程序内部出错，操作没有完成。请保存工作后重启程序再试；问题仍在时，请把日志发给技术支持。";
}
