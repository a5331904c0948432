#pragma once

#include <QString>

/// The typed reads and writes of a field by its name, for a handle that reads and writes by name through its own
/// value(name) and setValue(name, value). A name is a QString, or characters that the code spells out.
template<class Handle>
class WLXNamedValues
{
public:
    template<class Name>
    QString asString(const Name& name) const
    {
        return self().value(name).asString();
    }
    template<class Name>
    int asInteger(const Name& name) const
    {
        return self().value(name).asInteger();
    }
    template<class Name>
    double asFloat(const Name& name) const
    {
        return self().value(name).asFloat();
    }
    template<class Name>
    bool asBoolean(const Name& name) const
    {
        return self().value(name).asBoolean();
    }
    template<class Enum, class Name>
    Enum as(const Name& name) const
    {
        return Enum(asInteger(name));
    }
    template<class Name>
    bool isNull(const Name& name) const
    {
        return self().value(name).isNull();
    }

    template<class Name>
    void setAsString(const Name& name, const QString& value) const
    {
        self().setValue(name, value);
    }
    template<class Name>
    void setAsInteger(const Name& name, int value) const
    {
        self().setValue(name, value);
    }
    template<class Name>
    void setAsFloat(const Name& name, double value) const
    {
        self().setValue(name, value);
    }
    template<class Name>
    void setAsBoolean(const Name& name, bool value) const
    {
        self().setValue(name, value);
    }

private:
    const Handle& self() const { return static_cast<const Handle&>(*this); }
};
