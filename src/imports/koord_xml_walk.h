#pragma once

#include "model/xml_dom.h"

// Visits every element below and including `root` in document order, without recursion (a
// deeply nested file must not exhaust the stack). `visit` returns false to skip the
// element's children.
template <typename Visit> void WalkKoordXML(const TXMLNode& root, Visit&& visit)
{
    TXMLNode node = root;
    while (node) {
        const TXMLNode child = visit(node) ? node.firstChildElement() : TXMLNode();
        if (child) {
            node = child;
            continue;
        }
        TXMLNode next;
        while (!next && node != root) {
            next = node.nextSiblingElement();
            if (!next)
                node = node.parent();
        }
        node = next;
    }
}
