/*
 * Ties a grid event handler to one data source by entering it in the listener lists that the
 * source gives, and takes it out again on detach or destruction. A handler brings in others with
 * addHandler, which passes on its own source and service.
 */
#include "Host/UI/Grid/ZKRGridEventHandler.h"

#include "Host/UI/Grid/ZKRGridFrame.h"

ZKRGridEventHandler::~ZKRGridEventHandler()
{
    detach();
}

void ZKRGridEventHandler::addHandler(ZKRGridEventHandler* handler)
{
    if (handler && getDataSource() && handler->getDataSource() != getDataSource())
        handler->attachGridEvent(m_uiService, getDataSource());
}

void ZKRGridEventHandler::removeHandler(ZKRGridEventHandler* handler)
{
    if (handler && handler->getDataSource() == getDataSource())
        handler->detach();
}

void ZKRGridEventHandler::attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource)
{
    // Leaves the former source first, so that a handler listens to one source at a time.
    detach();
    m_uiService = uiService;
    m_dataSource = dataSource;
    for (WLXListenerList* list : dataSource->listenerLists())
        list->add(this);
}

WLXGridDataSource* ZKRGridEventHandler::getDataSource() const
{
    return static_cast<WLXGridDataSource*>(m_dataSource.data());
}

ZKRGridFrame* ZKRGridEventHandler::getOwnerGrid() const
{
    return m_dataSource ? qobject_cast<ZKRGridFrame*>(m_dataSource->parent()) : nullptr;
}

void ZKRGridEventHandler::detach()
{
    if (WLXGridDataSource* dataSource = getDataSource()) {
        for (WLXListenerList* list : dataSource->listenerLists())
            list->remove(this);
    }
    m_dataSource.clear();
}
