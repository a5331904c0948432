/*
 * Puts a grid extension's own event handler into the grid's handler chain and takes it out again.
 */
#include "Host/UI/ZKRFrameExtension.h"

void ZKRGridFrameExtension::attachGridEvent(ZKRGridEventHandler* gridHandler)
{
    if (!m_handler)
        m_handler = createHandler();
    gridHandler->addHandler(m_handler.get());
}

void ZKRGridFrameExtension::detachGridEvent(ZKRGridEventHandler* gridHandler)
{
    // Leaves the chain before it is deleted.
    gridHandler->removeHandler(m_handler.get());
    m_handler.reset();
}
