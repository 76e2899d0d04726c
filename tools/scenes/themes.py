"""What belongs in each scene: its kinds of things, the targets among them, and its covers.

`drawn` objects are hand-drawn files of objects/; `kinds` are made by things.py ("Name:archetype:colour[:second]").
A scene's decoys are its own things that are not a target of the level, so a kitchen holds pots and loaves, not
anchors. Covers are things of the room that fall over a target (a tea towel, a leaf, a newspaper).
"""

THEMES = {
    "attic": {
        "drawn": "AlarmClock Camera Teddy TopHat Trumpet Umbrella Globe PictureFrame Dice ToyCar Sock Spool Crown "
                 "Padlock Lantern Vase Ball Kite Key Button",
        "kinds": "SeaChest:crate:brown:gold HatBox:box:plum:gold DollHouse:box:red:cream OldRadio:box:wood:steel "
                 "MusicBox:box:teal:gold Gramophone:bell:gold:brown RockingHorse:shoe:red:gold TinSoldier:candle:blue:red "
                 "SpinningTop:gem:orange:teal Rattle:ladle:gold:red Puppet:garment:green:gold Medal:ring:gold:red "
                 "Photo:card:sand:brown Postcard:card:blue:gold StampTin:tin:red:gold ButtonTin:tin:teal:gold "
                 "Suitcase:bag:brown:gold Bonnet:hat:plum:cream OilLamp:lamp:gold:brown Birdcage:lantern:gold:teal "
                 "PorcelainDoll:vase:cream:plum CuckooClock:clock:wood:green Fan:heart:red:gold Marbles:bowl:blue:gold "
                 "Yarn:round:plum:plum Mitten:shoe:teal:red Star:star:gold:red",
        "targets": "Teddy TopHat Trumpet Umbrella Globe PictureFrame Dice ToyCar Crown Padlock Camera AlarmClock "
                   "HatBox MusicBox Gramophone RockingHorse TinSoldier SpinningTop Puppet Medal Suitcase Bonnet "
                   "OilLamp Birdcage PorcelainDoll CuckooClock Fan Kite",
        "covers": "Cloth Paper Net",
    },
    "kitchen": {
        "drawn": "Teapot Spoon Fork Pan Whisk RollingPin Mug Egg Cheese Bread Jar Bottle OvenMitt Teacup Lemon Cherry",
        "kinds": "StockPot:pot:steel:red SaucePan:pot:red:steel Kettle:kettle:teal:gold Ladle:ladle:steel:steel "
                 "Spatula:ladle:red:steel Skimmer:ladle:steel:teal HoneyJar:jar:gold:orange JamJar:jar:red:cream "
                 "PickleJar:jar:green:red FlourSack:sack:cream:blue SugarTin:tin:blue:cream TeaCaddy:tin:green:gold "
                 "OilBottle:bottle:gold:green MilkBottle:bottle:white:blue VinegarBottle:bottle:plum:red "
                 "Loaf:loaf:orange:orange Baguette:veg:orange:orange MixingBowl:bowl:cream:teal FruitBowl:bowl:teal:red "
                 "Colander:bowl:red:steel EggCup:glass:gold:red Tumbler:glass:blue:blue Breadbasket:basket:wood:red "
                 "PepperMill:candle:brown:brown SaltShaker:bottle:white:steel Cookbook:book:red:gold "
                 "TeaTin:tin:red:green Cake:dome:plum:cream",
        "targets": "Teapot Spoon Fork Pan Whisk RollingPin Mug OvenMitt StockPot SaucePan Kettle Ladle Spatula "
                   "Skimmer HoneyJar JamJar PickleJar FlourSack SugarTin OilBottle MilkBottle Loaf Baguette "
                   "MixingBowl Colander EggCup PepperMill Cake",
        "covers": "Cloth Paper LeafSprig",
    },
    "garden": {
        "drawn": "WateringCan FlowerPot Mushroom Butterfly Snail Bird Ladybug Acorn PineCone Bucket Glove Bone "
                 "RubberDuck Boot",
        "kinds": "Trowel:tool:steel:green HandFork:tool:steel:red Rake:tool:green:orange Spade:tool:steel:wood "
                 "Shears:ladle:steel:red SeedPacket:card:green:gold SeedTray:crate:green:wood "
                 "Birdhouse:lamp:red:wood Gnome:hat:red:blue Hedgehog:dome:brown:cream "
                 "Sunhat:hat:gold:red Wheelbarrow:pot:red:steel Pumpkin:round:orange:leaf Marrow:veg:green:green "
                 "Beehive:bell:gold:gold HoneyPot:jar:gold:red Pinwheel:star:teal:red Sprinkler:bell:teal:gold "
                 "Frog:round:leaf:leaf Tomato:round:tomato:leaf Radish:round:red:leaf Basket:basket:wood:green "
                 "Lemonade:bottle:gold:gold Sunflower:plant:leaf:gold Twine:ring:wood:wood Lantern2:lantern:green:gold "
                 "Stone:round:steel:steel Bench:crate:blue:wood Clogs:shoe:gold:red",
        "targets": "WateringCan FlowerPot Mushroom Butterfly Snail Bird Ladybug Bucket Glove Boot Trowel HandFork "
                   "Rake Shears SeedPacket Birdhouse Gnome Hedgehog Sunhat Pumpkin Beehive Pinwheel Frog Tomato "
                   "Basket Lemonade Sunflower Clogs",
        "covers": "LeafSprig GrassTuft Cloth",
    },
    "harbour": {
        "drawn": "Anchor Shell Starfish Fish RopeCoil Lifebuoy PaperBoat Compass MapScroll Telescope Crab Coin "
                 "Bottle Lantern Bucket",
        "kinds": "Buoy:bell:red:cream FishBox:crate:teal:cream Oar:brush:wood:teal Lobster:fish:red:red "
                 "Mackerel:fish:blue:teal Herring:fish:steel:blue Sardine:fish:teal:gold FishTin:tin:blue:red "
                 "Oilskin:garment:gold:gold SailorHat:hat:blue:white Bell2:bell:gold:steel Flag:flag:red:white "
                 "Pennant:flag:blue:gold ShipInBottle:bottle:teal:blue Barrel:tin:wood:steel Net2:basket:green:teal "
                 "Hook:ladle:steel:red Float:round:red:white Sextant:clock:gold:steel Chart:card:cream:blue "
                 "Rum:bottle:brown:gold Gull:round:white:gold Seashell:gem:plum:cream Kelp:veg:green:green "
                 "Boots:shoe:green:gold Pail:tin:red:steel Whistle:tube:steel:red Cockle:dome:sand:brown "
                 "Lantern3:lantern:red:gold",
        "targets": "Anchor Shell Starfish Fish RopeCoil Lifebuoy PaperBoat Compass Telescope Crab Buoy Oar Lobster "
                   "Mackerel Herring FishTin Oilskin SailorHat Bell2 Flag Pennant ShipInBottle Hook Float Sextant "
                   "Gull Seashell Boots",
        "covers": "Net Seaweed Cloth",
    },
    "library": {
        "drawn": "Book Quill Magnifier Glasses Envelope Pencil Ruler ChessKnight Scroll Hourglass Candle PocketWatch "
                 "Globe Teacup",
        "kinds": "Atlas:book:blue:gold Diary:book:plum:gold Ledger:book:green:red Dictionary:book:red:cream "
                 "Inkwell:jar:blue:steel InkBottle:bottle:blue:gold Stamp:ladle:wood:red SealWax:candle:red:gold "
                 "Bookend:crate:teal:gold DeskLamp:lamp:green:gold ReadingLamp:lamp:gold:brown Bust:vase:white:steel "
                 "Trophy:glass:gold:gold Pipe:ladle:brown:gold Letter:card:cream:red Bookmark:flag:red:gold "
                 "ChessBoard:box:cream:brown Candlestick:candle:cream:gold Mantel:clock:wood:gold "
                 "ScrollCase:tube:brown:gold PencilPot:tin:teal:red Paperweight:dome:blue:blue Cushion:cushion:red:gold "
                 "Spectacle:ring:gold:blue Gem:gem:teal:gold Hat:hat:brown:red Owl:round:brown:gold "
                 "Slipper:shoe:plum:gold Tea:mug:teal:gold Notebook:book:orange:teal",
        "targets": "Book Quill Magnifier Glasses Envelope ChessKnight Hourglass Candle PocketWatch Globe Atlas Diary "
                   "Ledger Inkwell InkBottle Stamp SealWax DeskLamp Bust Trophy Pipe Letter ChessBoard "
                   "Candlestick Mantel ScrollCase Owl Slipper",
        "covers": "Paper Cloth LeafSprig",
    },
    "workshop": {
        "drawn": "Hammer Wrench Saw Screwdriver Paintbrush PaintTube Pliers OilCan Gear Pencil Ruler Spool RopeCoil Scissors",
        "kinds": "PaintCan:tin:red:steel Varnish:tin:gold:brown GlueBottle:bottle:white:orange Mallet:tool:wood:wood "
                 "Chisel:brush:steel:wood Drill:kettle:orange:steel Toolbox:bag:red:steel NailJar:jar:steel:blue "
                 "ScrewTin:tin:teal:steel Clamp:ladle:blue:steel Vice:crate:steel:blue Level:tube:gold:green "
                 "Roller:tube:blue:wood Bolt:gem:steel:steel Hinge:card:steel:steel Lamp2:lamp:steel:gold "
                 "Goggles:ring:teal:steel Apron:garment:blue:wood Sander:box:orange:steel Rag:cushion:red:red "
                 "Funnel:glass:steel:red Spanner:ladle:steel:gold Trowel2:tool:blue:steel Brush2:brush:red:gold "
                 "Thermos:bottle:green:steel Radio:box:teal:red Helmet:hat:gold:steel Bucket2:tin:orange:steel "
                 "Gloves:shoe:gold:blue Clock2:clock:steel:red",
        "targets": "Hammer Wrench Saw Screwdriver Paintbrush PaintTube Pliers OilCan Gear PaintCan GlueBottle "
                   "Mallet Chisel Drill Toolbox NailJar Clamp Vice Level Roller Goggles Apron Sander Funnel "
                   "Thermos Radio Helmet Clock2",
        "covers": "Cloth Paper Net",
    },
    "bedroom": {
        "drawn": "Teddy Sock Glasses Book AlarmClock Button PictureFrame RubberDuck Ball Ring",
        "kinds": "Pillow:cushion:blue:white HeartPillow:heart:red:cream StarPillow:star:gold:blue Slippers:shoe:plum:cream "
                 "NightLamp:lamp:teal:gold Nightlight:lantern:plum:gold MusicBox2:box:plum:gold JewelBox:box:red:gold "
                 "Perfume:bottle:plum:gold Lotion:bottle:teal:cream HairBrush:brush:plum:white Comb:ladle:teal:teal "
                 "Mirror:clock:gold:blue Pyjamas:garment:blue:gold Sweater:garment:red:cream Beanie:hat:teal:red "
                 "Sneaker:shoe:red:white Boot2:shoe:brown:gold Backpack:bag:orange:teal Handbag:bag:plum:gold "
                 "PiggyBank:round:plum:plum Plush:dome:gold:red Bunny:round:cream:plum Diary2:book:plum:red "
                 "Comic:book:gold:blue Crayons:tin:red:gold Candle2:candle:plum:gold Headphones:ring:blue:red "
                 "Flower:plant:plum:red Ballerina:vase:plum:cream Robot:crate:steel:red Rocket:bottle:red:steel "
                 "Trophy2:glass:gold:red Necklace:gem:red:gold",
        "targets": "Teddy AlarmClock RubberDuck Pillow HeartPillow StarPillow Slippers NightLamp JewelBox Perfume "
                   "HairBrush Comb Mirror Pyjamas Sweater Beanie Sneaker Backpack Handbag PiggyBank Bunny Comic "
                   "Crayons Headphones Ballerina Robot Rocket Necklace",
        "covers": "Cloth Paper Net",
    },
    "greenhouse": {
        "drawn": "FlowerPot WateringCan Snail Ladybug Butterfly Glove Mushroom",
        "kinds": "Fern:plant:teal:green Cactus:plant:green:red Orchid:plant:plum:plum Tulip:plant:red:red "
                 "Rose:plant:orange:red Violet:plant:blue:plum Palm:plant:gold:gold Herbs:plant:cream:green "
                 "Seedling:plant:sand:green TerraPot:pot:orange:orange HangingPot:basket:teal:green "
                 "Mister:bottle:teal:green FeedBottle:bottle:green:gold Fertiliser:sack:green:gold Compost:sack:brown:green "
                 "Dibber:brush:wood:green Secateurs:ladle:red:steel Label:flag:cream:green Thermometer:tube:white:red "
                 "Cloche:dome:blue:white Orange:round:orange:leaf Lime:round:green:leaf Pepper:veg:red:red "
                 "Chilli:veg:orange:orange Aubergine:veg:plum:plum Cucumber:veg:green:green Gourd:vase:gold:green "
                 "Bulbs:bowl:brown:plum Trug:basket:wood:orange SeedBox:crate:green:gold Gardener:hat:green:gold "
                 "Bee:round:gold:brown Moth:heart:plum:cream Watering2:kettle:green:steel Sprayer:lamp:teal:steel",
        "targets": "FlowerPot WateringCan Fern Cactus Orchid Tulip Rose Violet Palm Seedling TerraPot HangingPot "
                   "Mister Fertiliser Dibber Secateurs Thermometer Cloche Orange Lime Pepper Chilli Aubergine "
                   "Gourd Trug Bee Moth Sprayer",
        "covers": "LeafSprig GrassTuft Cloth",
    },
    "market": {
        "drawn": "Apple Pear Carrot Strawberry Cherry Lemon Cheese Bread Egg Coin Fish Basket",
        "kinds": "Melon:round:green:green Watermelon:round:green:red Grapes:bowl:plum:plum Banana:veg:gold:gold "
                 "Leek:veg:green:white Corn:veg:gold:green Onion:round:sand:brown Garlic:dome:white:plum "
                 "Cabbage:round:leaf:leaf Potato:round:sand:brown Beetroot:round:plum:leaf Plum:round:plum:leaf "
                 "Peach:round:orange:leaf Apricot:round:gold:leaf CheeseWheel:tin:gold:red Sausage:tube:red:brown "
                 "Ham:loaf:red:cream Pie:bowl:orange:gold Bun:loaf:gold:gold Pretzel:ring:orange:orange "
                 "Honey:jar:gold:brown Jam:jar:plum:gold Cider:bottle:gold:green Juice:bottle:orange:green "
                 "Scales:bowl:steel:gold PriceTag:card:cream:red Purse:bag:red:gold Till:box:blue:steel "
                 "FruitCrate:crate:wood:red Sack:sack:sand:green Awning:flag:red:white Lamp3:lantern:steel:gold "
                 "Flowers:plant:teal:gold Cap:hat:green:cream",
        "targets": "Apple Pear Carrot Strawberry Cheese Fish Melon Watermelon Grapes Banana Leek Corn Onion Garlic "
                   "Cabbage Beetroot Peach CheeseWheel Sausage Ham Pie Pretzel Honey Cider Scales PriceTag Purse Till",
        "covers": "Cloth Paper LeafSprig",
    },
    "railway": {
        "drawn": "Umbrella PocketWatch Camera Envelope TopHat MapScroll Compass Lantern Boot Glasses Bell",
        "kinds": "Ticket:card:gold:red Timetable:card:white:blue Valise:bag:brown:gold Trunk:crate:red:gold "
                 "Hatbox2:box:teal:gold Parcel:box:sand:red Mailbag:sack:steel:red Newspaper:book:white:steel "
                 "Guidebook:book:green:gold StationClock:clock:steel:gold Whistle2:tube:gold:steel "
                 "SignalLamp:lantern:red:steel Lamp4:lamp:teal:steel Flag2:flag:green:gold Bell3:bell:gold:red "
                 "ConductorCap:hat:blue:gold Bowler:hat:brown:brown Coat:garment:plum:gold Scarf:cushion:red:gold "
                 "Thermos2:bottle:red:steel Sandwich:loaf:sand:green Apple2:round:red:leaf Coffee:mug:white:brown "
                 "Teacup2:glass:cream:teal Birdcage2:lantern:gold:blue Suitcase2:bag:blue:cream Shoe2:shoe:brown:gold "
                 "Sack2:sack:cream:green Can:tin:red:steel Rail:tube:steel:brown Wheel:ring:steel:red Spanner2:ladle:steel:steel "
                 "Postbox:bell:red:gold Pigeon:round:steel:plum Bench2:crate:green:wood",
        "targets": "Umbrella PocketWatch Camera TopHat Ticket Timetable Valise Trunk Hatbox2 Parcel Mailbag Newspaper "
                   "Guidebook StationClock Whistle2 SignalLamp Flag2 Bell3 ConductorCap Bowler Coat Scarf Thermos2 "
                   "Sandwich Coffee Birdcage2 Wheel Pigeon",
        "covers": "Paper Cloth Net",
    },
}

# The scene of each level, 1 to 30: every scene three times, each time with more targets in its own picture.
SCENE_ORDER = "attic kitchen garden harbour library workshop bedroom greenhouse market railway".split()
LEVEL_SCENES = [SCENE_ORDER[(level - 1) % len(SCENE_ORDER)] for level in range(1, 31)]
