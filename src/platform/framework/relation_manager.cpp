/*
 * Keeps a graph of tables whose edges are stored on both ends, and opens either one table or all
 * it can reach. Each Open pushes the list of what it opened, and Close pops the latest list, so
 * nested pairs undo each other in order.
 */
#include "platform/framework/relation_manager.h"

#include <algorithm>
#include <map>
#include <memory>

namespace fw {

void RelationManager::AddRelation(RelationManager& other, std::vector<Link> links) {
  // A table is not related to itself, and a second call for the same pair is ignored: the first
  // links stay.
  if (&other == this || LinksTo(other)) return;
  std::vector<Link> back;
  for (const Link& l : links) back.push_back({l.theirs, l.mine});
  relations_.push_back({&other, std::move(links)});
  other.relations_.push_back({this, std::move(back)});
}

const std::vector<RelationManager::Link>* RelationManager::LinksTo(
    const RelationManager& other) const {
  for (const Relation& r : relations_)
    if (r.other == &other) return &r.links;
  return nullptr;
}

void RelationManager::Collect(std::vector<RelationManager*>& out) {
  // Relations run both ways, so without this check two related tables would call each other
  // forever.
  if (std::find(out.begin(), out.end(), this) != out.end()) return;
  out.push_back(this);
  for (Relation& r : relations_) r.other->Collect(out);
}

void RelationManager::Open(bool related) {
  std::vector<RelationManager*> all;
  if (related)
    Collect(all);
  else
    all.push_back(this);
  std::vector<FileManager*> opened;
  for (RelationManager* r : all) {
    r->me_.Open();
    opened.push_back(&r->me_);
  }
  opens_.push_back(std::move(opened));
}

void RelationManager::Close() {
  if (opens_.empty()) return;
  for (FileManager* f : opens_.back()) f->Close();
  opens_.pop_back();
}

RelationManager& Relate(db::TableAccess& table) {
  thread_local std::map<db::TableAccess*, std::unique_ptr<RelationManager>> by_table;
  // The table's address is the key, so repeated calls on one thread give the same object with its
  // relations.
  auto& slot = by_table[&table];
  if (!slot) slot = std::make_unique<RelationManager>(Access(table));
  return *slot;
}

}  // namespace fw
