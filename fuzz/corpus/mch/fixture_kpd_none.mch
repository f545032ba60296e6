KINETIC PARAMETER DATA
  no reactions: a heading
  and a closing line
