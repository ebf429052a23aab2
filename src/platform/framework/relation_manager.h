#pragma once
// Relations: a table with the tables related to it, opened and closed together, and the
// fields that link them (a list of lines follows its header through them).
//
//   fw::Relate(ORD).AddRelation(fw::Relate(ORL), {{&ORD.CUSTOMER, &ORL.CUSTOMER}});
//   fw::Relate(ORD).Open(true);   // ORD and ORL
#include <vector>

#include "platform/framework/file_manager.h"

namespace fw {

class RelationManager {
 public:
  // A field of this table and the field of the related table it equals.
  struct Link {
    db::Field* mine;
    db::Field* theirs;
  };
  struct Relation {
    RelationManager* other;
    std::vector<Link> links;
  };

  explicit RelationManager(FileManager& me) : me_(me) {}
  RelationManager(const RelationManager&) = delete;
  RelationManager& operator=(const RelationManager&) = delete;

  FileManager& Me() const { return me_; }
  // Both ways: each table knows the other (the links read from the other side too).
  void AddRelation(RelationManager& other, std::vector<Link> links = {});
  const std::vector<Relation>& Relations() const { return relations_; }
  // The links to another table; null when the two are not related.
  const std::vector<Link>* LinksTo(const RelationManager& other) const;

  // Opens this table; with related, also every table related to it, and theirs, once each.
  // Close undoes the Open it pairs with (the last one not closed yet).
  void Open(bool related = false);
  void Close();

 private:
  void Collect(std::vector<RelationManager*>& out);

  FileManager& me_;
  std::vector<Relation> relations_;
  std::vector<std::vector<FileManager*>> opens_;  // what each Open opened
};

// The calling thread's relation object of a table.
RelationManager& Relate(db::TableAccess& table);

}  // namespace fw
