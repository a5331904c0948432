#pragma once

#include "Source/Bid/ServicePlugin/KPFDorvaEBiddingCommon.h"

#include <xercesc/sax2/DefaultHandler.hpp>

class QDomNode;

/// Remembers the parser's latest complaint, and the text of its first. A warning counts as an error.
class KPFDorvaXSDMsgHandler : public xercesc::DefaultHandler
{
public:
    void warning(const xercesc::SAXParseException& exception) override { record(exception); }
    void error(const xercesc::SAXParseException& exception) override { record(exception); }
    void fatalError(const xercesc::SAXParseException& exception) override { record(exception); }

    int line = -1;
    int column = -1;
    QString message;
    bool hasError = false;
    QString firstMessage;

private:
    void record(const xercesc::SAXParseException& exception);
};

/// Validates one written file against the province's schema, and words what is wrong as the bid's screens do.
class KPFDorvaXSDChecker
{
public:
    KPFDorvaXSDChecker(IKPFBidService* bid, QString xmlPath, KPFBidType bidType)
        : m_bid(bid), m_xmlPath(std::move(xmlPath)), m_bidType(bidType)
    {
    }

    /// Whether the export may go on. Without a schema it may.
    bool validate();

private:
    QString xsdFilePath() const;
    void parse(const QString& schema);
    bool reportResult() const;

    QString elementPathAtLine() const;
    bool searchChildren(const QDomNode& node, QString& path) const;
    QString describeNode(const QDomNode& node) const;
    /// The unit project, code and name of the item that the error's line writes; empty when the line writes none.
    QString placeAtLine() const;
    /// What the user is to correct on that item, in the words of the bid's screens.
    QString correctionOfItem() const;
    QString translateError(const QString& detail) const;
    QString translateByModel(const QString& detail) const;

    KPFDorvaXSDMsgHandler m_handler;
    IKPFBidService* m_bid;
    QString m_xmlPath;
    KPFBidType m_bidType;
};

void runXsdCheck(IKPFBidService* bid, const QString& xmlPath, KPFBidType bidType, bool& ok);
/// The names of an owner's titles must be unique in the whole file, across its unit projects.
void checkDuplicateTitleNames(IKPFBidService* bid, const QString& xmlPath, KPFBidType bidType, bool& ok);
